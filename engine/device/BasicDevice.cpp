/*
 * A size with either side not positive leaves both stored values unchanged.
 */
#include "engine/device/BasicDevice.h"

namespace engine {

void BasicDevice::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    m_screenWidth = width;
    m_screenHeight = height;
}

}  // namespace engine
