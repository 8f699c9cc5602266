// The stb single-file libraries we use (Debian's libstb-dev), included with their own warnings
// silenced: they are not our code, and the dev build treats warnings as errors.
#pragma once

#pragma GCC system_header
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
