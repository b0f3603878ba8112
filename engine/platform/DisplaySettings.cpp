/*
 * Defines the single process-wide copy of the settings, which starts with the member defaults.
 */
#include "engine/platform/DisplaySettings.h"

namespace engine {

DisplaySettings::Values DisplaySettings::values_;

}  // namespace engine
