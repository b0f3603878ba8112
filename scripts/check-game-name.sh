#!/bin/sh
# The engine and the framework serve any game, which tells them who it is through its
# config: no source under engine/ or corvane/ names it.
# Usage: check-game-name.sh SOURCE_DIR NAME
cd "${1:?source folder}" || exit 2
name="${2:?the game's name}"
found=$(grep -rniF "$name" engine corvane --include='*.h' --include='*.cpp' --include='*.js')
if [ -n "$found" ]; then
    echo "These lines name the game \"$name\" below its own layer:"
    echo "$found"
    exit 1
fi
echo "engine/ and corvane/ do not name \"$name\""
