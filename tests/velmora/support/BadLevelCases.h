#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "velmora/levels/LevelFile.h"

namespace velmora::testing {

// A level file spoilt one way, and what its refusal must say.
struct BadLevelCase {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* field;    // the field the message must name
    const char* problem;  // and a part of what it says
};

// Each case, applied to a copy of `good`, is refused with one message naming the file, the
// field and the problem.
template <class Cases>
void ExpectEachRefused(const nlohmann::json& good, const Cases& cases) {
    for (const BadLevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j = good;
        c.edit(j);
        try {
            LevelFile::Parse(j, "levels/bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("levels/bad.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
            EXPECT_NE(m.find(c.problem), std::string::npos) << m;
        }
    }
}

}  // namespace velmora::testing
