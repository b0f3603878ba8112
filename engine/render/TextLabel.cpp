/*
 * Puts the label in its registry on enable and takes it out on disable.
 */
#include "engine/render/TextLabel.h"

#include "engine/render/Registry.h"

namespace engine {

void TextLabel::OnEnable() {
    Registry<TextLabel>::Add(this);
}
void TextLabel::OnDisable() {
    Registry<TextLabel>::Remove(this);
}

}  // namespace engine
