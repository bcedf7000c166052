#include "platform/DirectDrawPresentation.h"

#include <algorithm>
#include <vector>

#include "platform/Backend.h"
#include "platform/DirectDraw.h"
#include "platform/DirectDrawEnvironment.h"

namespace platform::dd {

PrimaryPresentation::PrimaryPresentation(Presenter& presenter) : mPresenter(presenter) {
  SetPresentListener([this] { mDirty = true; });
}

PrimaryPresentation::~PrimaryPresentation() { SetPresentListener(nullptr); }

void PrimaryPresentation::SetSourceRect(const DDRect* rect) {
  mWhole = rect == nullptr;
  if (rect) mSource = *rect;
  mDirty = true;
}

bool PrimaryPresentation::Present(bool force) {
  if (!force && !mDirty.exchange(false)) return true;
  mDirty = false;
  Surface* primary = AcquirePrimary();
  if (!primary) return false;
  std::vector<uint32_t> argb;
  bool read = primary->ReadPixels(argb);
  int width = primary->Width(), height = primary->Height();
  primary->Release();
  if (!read) {
    mDirty = true;  // locked right now: try again next time
    return false;
  }
  DDRect source = mWhole ? DDRect{0, 0, width, height} : mSource;
  if (source.left < 0 || source.top < 0 || source.right > width || source.bottom > height || source.Width() <= 0 ||
      source.Height() <= 0)
    return false;
  mFrame = FrameBuffer(source.Width(), source.Height());
  for (int y = 0; y < source.Height(); ++y) {
    const uint32_t* row = argb.data() + static_cast<size_t>(source.top + y) * width + source.left;
    std::transform(row, row + source.Width(), mFrame.pixels.begin() + static_cast<size_t>(y) * source.Width(),
                   [](uint32_t c) { return c & 0x00FFFFFFu; });
  }
  return mPresenter.Present(mFrame.View());
}

void ConfigureDisplayFromBackend() {
  DesktopInfo desktop = GetBackend().Desktop();
  DisplayConfig config = GetDisplayConfig();
  if (desktop.bounds.width > 0 && desktop.bounds.height > 0) {  // else keep the size it has
    config.desktopWidth = desktop.bounds.width;
    config.desktopHeight = desktop.bounds.height;
  }
  if (desktop.bitsPerPixel == 16) config.desktopLayout = Layout::RGB565;
  else if (desktop.bitsPerPixel == 32 || desktop.bitsPerPixel == 24) config.desktopLayout = Layout::XRGB8888;
  config.refreshRate = desktop.refreshRate > 0 ? static_cast<uint32_t>(desktop.refreshRate) : 0;
  ResetDisplayEnvironment(config);
}

}  // namespace platform::dd
