/*
 * Defines the single set of look values that Get and Reset share.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings::Values RenderSettings::values_;

}  // namespace engine
