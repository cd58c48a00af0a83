#include "host/host_screenshot.h"

#include "platform/gfx/image_codec.h"
#include "platform/win/window_backend.h"

namespace vistrel::host {

bool WriteDialogScreenshot(CDialog& dialog, const std::string& path, std::string* error)
{
    // The backend's capture runs the loop until nothing is left to paint or draw.
    Backend().RunUntilIdle();
    const PixelBuffer pixels = Backend().CaptureWindow(&dialog);
    if (pixels.IsEmpty()) {
        if (error)
            *error = "the dialog's window cannot be read back";
        return false;
    }
    std::vector<uint8_t> png;
    if (!Gdiplus::EncodeImage(Gdiplus::EncodeSource{pixels, false}, Gdiplus::ImageFileKind::Png, png) ||
        !Gdiplus::WriteWholeFile(path, png)) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace vistrel::host
