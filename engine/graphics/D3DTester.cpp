/*
 * Decides by experiment whether 3-D drawing can be used on this machine. Run calls Setup, which
 * identifies the adapter, compares it with the outcome in the settings store and, when that cannot
 * be reused, builds a device, a small offscreen target and two textures. RunTests then draws
 * scenes with known results, and each one is read back into mTestImage and compared with the
 * expected colours. Failed calls travel as TestException and end up as text in mFailureReason,
 * which stops the test, while milder findings go to mWarning. Results have to be written before
 * Release, because Release also forgets the registry key.
 */
#include "engine/graphics/D3DTester.h"

#include "engine/graphics/D3DTextures.h"
#include "engine/graphics/DDInterfaceSeam.h"
#include "engine/toolbox/Buffer.h"
#include "engine/toolbox/DirectXErrors.h"
#include "engine/toolbox/Formatting.h"
#include "engine/toolbox/TextHelpers.h"
#include "platform/DirectDrawEnvironment.h"
#include "platform/Settings.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Engine {

using namespace platform::dd;

bool gD3DTestTexturesA8R8G8B8 = true;

namespace {

// Side of both textures and of the generated pictures, so each picture fits in one texture.
constexpr int kTextureSize = 64;
// ReadStoredResults refuses a stored text of this length or longer, which leads to a new test.
constexpr size_t kMaxStoredText = 4096;

// A test picture: width x height pixels of one colour, or vertical stripes.
D3DTestImage Filled(uint32_t color)
{
    D3DTestImage image;
    image.Create(kTextureSize, kTextureSize);
    std::fill_n(image.mBits.get(), kTextureSize * kTextureSize, color);
    return image;
}

D3DTestImage Stripes()
{
    D3DTestImage image;
    image.Create(kTextureSize, kTextureSize);
    // Even columns are black and odd ones white; RunClipScene relies on this parity.
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x)
            image.mBits[static_cast<size_t>(y) * kTextureSize + x] = (x % 2) ? 0xFFFFFFFFu : 0xFF000000u;
    return image;
}

// Off by more than the test tolerates: the squared distance of red, green and blue above 768.
bool IsWrong(uint32_t pixel, uint32_t expected)
{
    // Alpha is left out. An error of 16 in all three channels still passes (3 * 256 = 768), and so
    // does 27 in a single channel (729), but 28 in one channel (784) does not. This leaves room
    // for the rounding of blends and of 16-bit targets.
    int distance = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
        distance += d * d;
    }
    return distance > 768;
}

// A channel's bits moved so that the mask's highest bit lands on bit `top`.
uint32_t Widen(uint32_t raw, uint32_t mask, int top)
{
    if (mask == 0)
        return 0;
    // For a 5-6-5 target the red mask 0xF800 has its highest bit at 15, so with top 23 the bits
    // move left by 8 and full red becomes 0xF80000. The low bits stay zero, so full intensity
    // reads as 0xF8 instead of 0xFF, a difference IsWrong tolerates.
    const int high = 31 - std::countl_zero(mask);
    const uint32_t bits = raw & mask;
    return high > top ? bits >> (high - top) : bits << (top - high);
}

std::string Trimmed(const std::string& line)
{
    const char* blanks = " \t\r\n\f\v";
    // A line of blanks alone has no first character to keep and gives an empty string.
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

// Opens a driver list; -1 when it is missing, else 1 when one of its lines is part of the
// description (ignoring case), 0 when none is.
int MatchDriverList(const char* name, const std::string& description)
{
    std::FILE* file = platform::OpenStdioFile(name, "rb");
    if (!file)
        return -1;
    char line[4001];
    int found = 0;
    // A line over 4000 characters arrives in pieces, each matched on its own. Blank lines are
    // skipped, so an empty text cannot count as a match. Reading stops at the first hit.
    while (!found && std::fgets(line, sizeof line, file)) {
        const std::string text = Trimmed(line);
        if (!text.empty() && FindNoCase(description.c_str(), text.c_str()) >= 0)
            found = 1;
    }
    std::fclose(file);
    return found;
}

} // namespace

void D3DTestImage::Create(int width, int height)
{
    // The old pixels go first, so a width or height of zero or less leaves an empty image with
    // null mBits. New pixels start as zero.
    mBits.reset();
    mWidth = mHeight = 0;
    if (width <= 0 || height <= 0)
        return;
    mBits = std::make_unique<uint32_t[]>(static_cast<size_t>(width) * height);
    mWidth = width;
    mHeight = height;
}

bool GetD3D8AdapterIdentifier(Guid& guid, std::string& driver, std::string& description)
{
    // The three outputs are written only on success, so the caller can fill them another way after
    // false. The identifier is copied out before the interface is released, and the release
    // happens whether or not the query worked.
    Direct3DCreate8Fn create = LookUpDirect3DCreate8();
    if (!create)
        return false;
    Direct3D8* d3d8 = create(220);
    if (!d3d8)
        return false;
    AdapterIdentifier8 id;
    const bool ok = !Failed(d3d8->GetAdapterIdentifier(0, 0, &id));
    if (ok) {
        guid = id.DeviceIdentifier;
        driver = id.Driver;
        description = id.Description;
    }
    d3d8->Release();
    return ok;
}

D3DTester::D3DTester(DDInterfaceSeam* app) : mApp(app) { }

D3DTester::~D3DTester() { Release(); }

void D3DTester::SetVidMemoryConstraints(int minimumMegabytes, int recommendedMegabytes)
{
    // Both limits have to be set before Run: Setup compares the memory with them, and a stored
    // outcome counts only for the same pair of limits.
    mMinVidMemory = minimumMegabytes;
    mRecVidMemory = recommendedMegabytes;
}

void D3DTester::Release()
{
    // Objects go before the ones that created them: textures, device, its render target, then the
    // Direct3D and DirectDraw interfaces. Setup calls this first to drop what an earlier run left,
    // Run calls it at the end, and so does the destructor.
    ReleaseReference(mTexture1);
    ReleaseReference(mTexture2);
    ReleaseReference(mD3DDevice);
    ReleaseReference(mRenderTarget);
    ReleaseReference(mD3D);
    ReleaseReference(mDD7);
    mRegistryKey.clear();
}

void D3DTester::ThrowOnFailure(Result result, const char* name)
{
    // The name becomes part of the text shown as the failure reason, for example "DXError -
    // BeginScene: " followed by the error's text. Setup and DrawScene catch the exception, so
    // calls to this belong inside one of them.
    if (Failed(result))
        throw TestException(
            std::string("DXError - ") + name + ": " + GetDirectXErrorText(static_cast<uint32_t>(result)));
}

void D3DTester::Run(WindowHandle window, DirectDraw* directDraw7)
{
    DDInterfaceSeam& app = DisplaySeam::Of(mApp);
    // During a demo's playback the hardware is not touched at all; the outcome comes from the
    // buffer below.
    if (!app.IsPlayingDemo()) {
        mResultsToStore = false;
        if (Setup(window, directDraw7)) {
            RunTests();
        } else if (mUseRegistry && !mResultsToStore) {
            // Setup returned false before it asked for storing: either a stored pass was reused,
            // or the test failed before the registry was consulted, as with too little video
            // memory. The outcome counts as fresh only if no failure reason is stored yet, so the
            // first such failure is fresh and a repeated one is not.
            mFreshResults
                = !(mRegistryKey.empty() ? false
                                         : platform::GetSettingsStore().Get(mRegistryKey, "FailureReason").has_value());
            mResultsToStore = true;
        }
        // Has to come before Release, which clears mRegistryKey; with an empty key WriteResults
        // does nothing.
        if (mResultsToStore)
            WriteResults();
        Release();
    }
    // A recording keeps the outcome; a replay takes the recorded one instead of this machine's.
    Buffer buffer;
    // The fields are read back below in the order they are written here: reason, warning, flag. A
    // field added on one side needs its partner on the other, at the same place.
    buffer.WriteString(mFailureReason);
    buffer.WriteString(mWarning);
    buffer.WriteBool(mFreshResults);
    app.SyncDemoBuffer(buffer);
    buffer.Rewind();
    mFailureReason = buffer.ReadString();
    mWarning = buffer.ReadString();
    mFreshResults = buffer.ReadByte() != 0;
}

void D3DTester::WriteResults()
{
    if (mRegistryKey.empty())
        return;
    platform::SettingsStore& store = platform::GetSettingsStore();
    // Version, both memory limits and the adapter's identifier are the conditions under which
    // ReadStoredResults accepts the two texts. A change in what is stored has to be made in both
    // methods.
    store.SetDWord(mRegistryKey, "Version", 2);
    store.SetDWord(mRegistryKey, "MinVidMemory", static_cast<uint32_t>(mMinVidMemory));
    store.SetDWord(mRegistryKey, "RecVidMemory", static_cast<uint32_t>(mRecVidMemory));
    store.SetBinary(mRegistryKey, "DisplayGUID",
        std::vector<uint8_t>(mAdapterIdentifier.bytes, mAdapterIdentifier.bytes + sizeof mAdapterIdentifier.bytes));
    store.SetString(mRegistryKey, "FailureReason", mFailureReason);
    store.SetString(mRegistryKey, "Warning", mWarning);
}

bool D3DTester::ReadStoredResults()
{
    // Stays true on each early return, meaning nothing usable was stored. True is returned only
    // for a stored pass; a stored failure is loaded too but gives false, so that Setup tests
    // again.
    mFreshResults = true;
    const platform::SettingsStore& store = platform::GetSettingsStore();
    if (store.GetDWord(mRegistryKey, "Version") != 2u)
        return false;
    if (store.GetDWord(mRegistryKey, "MinVidMemory") != static_cast<uint32_t>(mMinVidMemory))
        return false;
    if (store.GetDWord(mRegistryKey, "RecVidMemory") != static_cast<uint32_t>(mRecVidMemory))
        return false;
    const auto guid = store.GetBinary(mRegistryKey, "DisplayGUID");
    // Another adapter makes the stored outcome worthless, so all 16 bytes must agree.
    if (!guid || guid->size() != 16 || std::memcmp(guid->data(), mAdapterIdentifier.bytes, 16) != 0)
        return false;
    const auto failure = store.GetString(mRegistryKey, "FailureReason");
    if (!failure || failure->size() >= kMaxStoredText)
        return false;
    mFailureReason = *failure;
    const auto warning = store.GetString(mRegistryKey, "Warning");
    if (!warning || warning->size() >= kMaxStoredText)
        return false;
    mWarning = *warning;
    mFreshResults = false;
    return mFailureReason.empty();
}

bool D3DTester::Setup(WindowHandle window, DirectDraw* directDraw7)
{
    // False does not always mean failure: it is also returned when a stored pass makes the drawing
    // tests needless, with mFailureReason empty. True means the device, target and textures are
    // ready for RunTests.
    try {
        Release();
        mDriverYear = 0;
        if (mUseRegistry) {
            std::string key = DisplaySeam::Of(mApp).GetDisplaySettings().mRegistryKey;
            // Trailing separators are dropped so that the path has no doubled one: "Games\Demo\"
            // gives "SOFTWARE\Games\Demo\Test3D". An empty key leaves mRegistryKey empty, and then
            // nothing is read or stored.
            while (!key.empty() && (key.back() == '\\' || key.back() == '/'))
                key.pop_back();
            if (!key.empty())
                mRegistryKey = "SOFTWARE\\" + key + "\\Test3D";
        }

        if (!directDraw7) {
            DirectDrawCreateExFn create = LookUpDirectDrawCreateEx();
            if (!create) {
                mFailureReason = "No DirectDrawCreateEx";
                return false;
            }
            ThrowOnFailure(create(nullptr, &mDD7, InterfaceId::DirectDraw7, nullptr), "DirectDrawCreateEx");
        } else {
            // The extra reference lets Release treat a borrowed interface just like one created
            // here.
            directDraw7->AddRef();
            mDD7 = directDraw7;
        }

        // The identifier is needed before ReadStoredResults, which compares it. DirectDraw's own
        // answer serves when Direct3D 8 gives none.
        if (!GetD3D8AdapterIdentifier(mAdapterIdentifier, mDriverName, mAdapterDescription)) {
            DeviceIdentifier id;
            ThrowOnFailure(mDD7->GetDeviceIdentifier(&id, 0), "GetDeviceIdentifier");
            mAdapterIdentifier = id.guidDeviceIdentifier;
            mDriverName = id.szDriver;
            mAdapterDescription = id.szDescription;
        }

        SurfaceCaps2 videoCaps;
        videoCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
        uint32_t total = 0, free = 0;
        const Result memory = mDD7->GetAvailableVidMem(&videoCaps, &total, &free);
        // A failed query does not end the test; the limits are simply not checked.
        if (Failed(memory)) {
            mWarning = FormatToString(
                "GetAvailableVidMem failed: %s", GetDirectXErrorText(static_cast<uint32_t>(memory)).c_str());
        } else {
            // The desktop's own picture counts as video memory in use.
            const DesktopMetrics desktop = GetDesktopMetrics();
            // A 1024 x 768 desktop at 32 bits adds 4 * 768 * 1024 bytes, exactly 3 MB, so a
            // reported total of 61 MB counts as 64. The sum is made in 64 bits because it could
            // pass the 32-bit range, and the shift by 20 rounds down to whole megabytes.
            const uint64_t bytes
                = uint64_t(total) + uint64_t(desktop.bitCount / 8) * uint64_t(desktop.height) * uint64_t(desktop.width);
            const int64_t megabytes = static_cast<int64_t>(bytes >> 20);
            if (megabytes < mMinVidMemory) {
                mFailureReason = "Not enough video memory.";
                return false;
            }
            if (megabytes < mRecVidMemory)
                mWarning = "Low video memory.";
        }

        // Placed after the adapter is known and before any device is created, so a stored pass
        // spares the costly part.
        if (mUseRegistry && !mRegistryKey.empty()) {
            if (ReadStoredResults())
                return false;
            // A stored failure is tested again: what follows is produced now.
            mFreshResults = true;
            mResultsToStore = true;
        }

        // ReadStoredResults may have loaded the texts of an earlier failure. Left in place, they
        // would survive a test that now passes.
        mFailureReason.clear();
        mWarning.clear();

        std::string driverPath = mDriverName;
        // A bare file name is looked up in the system folder; a name with a separator is taken as
        // a path already.
        if (driverPath.find('/') == std::string::npos && driverPath.find('\\') == std::string::npos)
            driverPath = SystemFolder() + "\\" + driverPath;
        int year = 0;
        // When the year cannot be read, mDriverYear stays 0 and IsSupportedCard treats the driver
        // as an old one.
        if (DriverFileYear(driverPath, year))
            mDriverYear = year;

        // Needs mDriverYear from the step above. An unsupported card earns a warning but is still
        // tested.
        if (!IsSupportedCard(mAdapterDescription))
            mWarning = FormatToString("Unsupported video card: %s", mAdapterDescription.c_str());

        ThrowOnFailure(mDD7->QueryInterface(InterfaceId::Direct3D7, &mD3D), "QueryInterface IID_IDirect3D7");
        ThrowOnFailure(mDD7->SetCooperativeLevel(window, DDSCL_NORMAL), "SetCooperativeLevel");
        SurfaceDesc2 desc;
        desc.dwSize = 124;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        // The same size as the test image created below, which therefore receives the whole
        // target.
        desc.dwWidth = desc.dwHeight = 100;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        ThrowOnFailure(mDD7->CreateSurface(&desc, &mRenderTarget, nullptr), "CreateSurface (Primary)");
        mTestImage.Create(100, 100);
        ThrowOnFailure(mD3D->CreateDevice(DeviceKind::HAL, mRenderTarget, &mD3DDevice), "CreateDevice");
        uint32_t formats = 0;
        ThrowOnFailure(mD3DDevice->EnumTextureFormats(&AddTextureFormatCode, &formats), "EnumTextureFormats");

        // 32-bit textures are preferred; their absence is a warning as long as the 16-bit format
        // can stand in. Without either, nothing could be drawn.
        if (!(formats & kTextureA8R8G8B8)) {
            mWarning = "A8R8G8B8 texture format not supported.";
            if (!(formats & kTextureA4R4G4B4)) {
                mFailureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
                return false;
            }
        }

        // DrawTestImage picks its pixel size and packing from this flag, so it has to agree with
        // the format the two textures are created in.
        gD3DTestTexturesA8R8G8B8 = (formats & kTextureA8R8G8B8) != 0;
        SurfaceDesc2 texture;
        texture.dwSize = 124;
        texture.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        texture.dwWidth = texture.dwHeight = kTextureSize;
        texture.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        texture.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        texture.ddpfPixelFormat = PixelFormatOfCode(gD3DTestTexturesA8R8G8B8 ? kTextureA8R8G8B8 : kTextureA4R4G4B4);
        ThrowOnFailure(mDD7->CreateSurface(&texture, &mTexture1, nullptr), "CreateSurface (TextureSurface1)");
        ThrowOnFailure(mDD7->CreateSurface(&texture, &mTexture2, nullptr), "CreateSurface (TextureSurfacd2)");
        return true;
    } catch (const TestException& e) {
        mFailureReason = e.what();
        return false;
    }
}

bool D3DTester::IsSupportedCard(const std::string& description)
{
    // The first list rejects and wins over everything else. The second, when present, decides
    // alone: a card it does not name is unsupported. Only when it is missing do the driver's year
    // and the adapter's name count.
    if (MatchDriverList("vhwb.dat", description) == 1)
        return false;
    const int white = MatchDriverList("vhw.dat", description);
    if (white >= 0)
        return white == 1;
    // An unknown year is 0 and falls in here. The blank at the end of the last text keeps it from
    // matching inside a word such as "compatible".
    if (mDriverYear < 2002)
        return FindNoCase(description.c_str(), "nvidia") >= 0 || FindNoCase(description.c_str(), "radeon") >= 0
            || FindNoCase(description.c_str(), "ati ") >= 0;
    return true;
}

struct D3DTester::Scene {
    // The two names are used solely as error text if setting the matching blend factor fails.
    const char* srcBlendName;
    uint32_t srcBlend;
    const char* destBlendName;
    uint32_t destBlend;
    // Multiplies the texture's alpha by the vertex colour's alpha, so that the vertex colour can
    // make an opaque picture translucent.
    bool modulateAlpha;
    uint32_t first, firstColor, second, secondColor;
    // Compared without alpha and within the tolerance of IsWrong.
    uint32_t expected;
    // A wrong colour gives this text and ends the test; right but uneven colours give the warning
    // below and let it go on.
    const char* failure;
    const char* warning;
};

void D3DTester::BeginTestScene(
    const char* srcBlendName, uint32_t srcBlend, const char* destBlendName, uint32_t destBlend)
{
    ThrowOnFailure(mD3DDevice->BeginScene(), "BeginScene");
    // Opaque black gives the first picture a known background: added to black, it keeps its own
    // colour.
    ThrowOnFailure(mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), "Clear");
    ThrowOnFailure(
        mD3DDevice->SetRenderState(RenderState::AlphaBlendEnable, 1), "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    ThrowOnFailure(mD3DDevice->SetRenderState(RenderState::SrcBlend, srcBlend), srcBlendName);
    ThrowOnFailure(mD3DDevice->SetRenderState(RenderState::DestBlend, destBlend), destBlendName);
    // The first triangle of DrawTestImage's strip runs counterclockwise on the screen, which
    // Direct3D culls by default.
    ThrowOnFailure(
        mD3DDevice->SetRenderState(RenderState::CullMode, D3DCULL_NONE), "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
}

template <typename Draw>
bool D3DTester::DrawScene(Draw draw)
{
    try {
        // The target is read only after the scene has ended, since drawing may still be pending
        // until then.
        draw();
        ThrowOnFailure(mD3DDevice->EndScene(), "EndScene");
        CopyTarget();
    } catch (const TestException& e) {
        // The failure may come from BeginScene itself or from reading back after the end, so the
        // scene is closed only if still open. The result of this call is ignored to keep the first
        // error's text.
        if (mD3DDevice->InScene())
            mD3DDevice->EndScene();
        mFailureReason = e.what();
        return false;
    }
    return true;
}

bool D3DTester::RunScene(const Scene& scene)
{
    const bool drawn = DrawScene([&] {
        BeginTestScene(scene.srcBlendName, scene.srcBlend, scene.destBlendName, scene.destBlend);
        if (scene.modulateAlpha)
            ThrowOnFailure(mD3DDevice->SetTextureStageState(0, TextureStageState::AlphaOp, D3DTOP_MODULATE),
                "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
        // Both pictures land on the same spot, so the second blends with the first; the order
        // matters for the alpha scenes.
        DrawTestImage(Filled(scene.first), mTexture1, 0, 0, scene.firstColor);
        DrawTestImage(Filled(scene.second), mTexture2, 0, 0, scene.secondColor);
    });
    if (!drawn)
        return false;
    // Uniformity is an exact comparison with the corner pixel, stricter than the tolerance used
    // for the expected colour. Only the 10 x 10 corner is looked at, well inside the 64 x 64
    // picture.
    const uint32_t first = mTestImage.At(0, 0);
    bool uniform = true;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t pixel = mTestImage.At(x, y);
            if (IsWrong(pixel, scene.expected)) {
                mFailureReason = scene.failure;
                return false;
            }
            uniform = uniform && pixel == first;
        }
    if (!uniform)
        mWarning = scene.warning;
    return true;
}

bool D3DTester::RunClipScene()
{
    const bool drawn = DrawScene([&] {
        BeginTestScene("D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_SRCALPHA,
            "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", D3DBLEND_INVSRCALPHA);
        // Two columns and rows hang over the target's edge. Since the shift is even, target column
        // x shows picture column x + 2 of the same parity, and 64 - 2 = 62 rows and columns remain
        // to check.
        DrawTestImage(Stripes(), mTexture1, -2, -2, 0xFFFFFFFFu);
    });
    if (!drawn)
        return false;
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 62; ++x)
            if (IsWrong(mTestImage.At(x, y), (x % 2) ? 0xFFFFFFu : 0u)) {
                // Bad clipping only makes 3-D not recommended; false is kept for a scene that
                // could not be drawn or read.
                mWarning = "Clip problem detected.";
                return true;
            }
    return true;
}

void D3DTester::RunTests()
{
    // Alpha 0x80 is about one half: red over blue leaves near 0x7F in each. Adding 0x40 to 0x40
    // gives 0x80, and so does 0x40 plus half of 0x80. The last scene repeats the first with the
    // half taken from the vertex colour. Its alpha operation stays set for the clip scene, where
    // opaque white vertices make it change nothing.
    static const Scene kScenes[] = {
        {"D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_SRCALPHA,
            "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", D3DBLEND_INVSRCALPHA, false, 0xFF0000FF, 0xFFFFFFFF,
            0x80FF0000, 0xFFFFFFFF, 0x7F007F, "Alpha blend Not Supported", "Alpha blend test not uniform."},
        {"D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE", D3DBLEND_ONE, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", D3DBLEND_ONE,
            false, 0xFF404040, 0xFFFFFFFF, 0xFF404040, 0xFFFFFFFF, 0x808080, "Additive blend not supported.",
            "Additive blend test not uniform."},
        {"D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_SRCALPHA, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE",
            D3DBLEND_ONE, false, 0xFF404040, 0xFFFFFFFF, 0x80808080, 0xFFFFFFFF, 0x808080,
            "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."},
        {"D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", D3DBLEND_SRCALPHA,
            "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", D3DBLEND_INVSRCALPHA, true, 0xFF0000FF, 0xFFFFFFFF,
            0xFFFF0000, 0x80FFFFFF, 0x7F007F, "AlphaModulated blend not supported.",
            "AlphaModulated blend test not uniform."},
    };
    // The first failing scene ends the test, so its reason is not overwritten by a later one.
    for (const Scene& scene : kScenes)
        if (!RunScene(scene))
            return;
    RunClipScene();
}

void D3DTester::DrawTestImage(const D3DTestImage& image, Surface* texture, int x, int y, uint32_t color)
{
    for (int by = 0; by < image.mHeight; by += kTextureSize)
        for (int bx = 0; bx < image.mWidth; bx += kTextureSize) {
            // An image larger than a texture is drawn in tiles, the last ones narrower or lower: a
            // width of 100 gives 64 and 36.
            const int width = std::min(kTextureSize, image.mWidth - bx);
            const int height = std::min(kTextureSize, image.mHeight - by);
            SurfaceDesc2 desc;
            desc.dwSize = 124;
            ThrowOnFailure(texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr), "Lock Texture");
            uint8_t* rows = static_cast<uint8_t*>(desc.lpSurface);
            const int bytes = gD3DTestTexturesA8R8G8B8 ? 4 : 2;
            // A partial tile leaves part of the texture unwritten, so it is cleared of earlier
            // pixels first.
            if (width < kTextureSize || height < kTextureSize)
                for (int r = 0; r < kTextureSize; ++r)
                    std::memset(
                        rows + static_cast<size_t>(r) * desc.lPitch, 0, static_cast<size_t>(kTextureSize) * bytes);
            for (int r = 0; r < height; ++r) {
                // Rows are lPitch bytes apart, which can be more than the pixels of a row take.
                uint8_t* out = rows + static_cast<size_t>(r) * desc.lPitch;
                for (int c = 0; c < width; ++c) {
                    const uint32_t p = image.At(bx + c, by + r);
                    if (gD3DTestTexturesA8R8G8B8) {
                        std::memcpy(out + c * 4, &p, 4);
                    } else {
                        // Keeps the upper four bits of each channel: 0x80FF0000 becomes 0x8F00.
                        const uint16_t t = static_cast<uint16_t>(
                            (p >> 16 & 0xF000) | (p >> 12 & 0x0F00) | (p >> 8 & 0x00F0) | (p >> 4 & 0x000F));
                        std::memcpy(out + c * 2, &t, 2);
                    }
                }
            }
            ThrowOnFailure(texture->Unlock(nullptr), "Texture Unlock");

            // Direct3D 7 puts pixel centres at whole coordinates, so moving the quad by half a
            // pixel makes each texel fall on exactly one pixel instead of being mixed with its
            // neighbours.
            const float left = static_cast<float>(x + bx) - 0.5f, top = static_cast<float>(y + by) - 0.5f;
            const float right = left + static_cast<float>(width), bottom = top + static_cast<float>(height);
            // The share of the texture the tile fills, for example 36 / 64 = 0.5625.
            const float u = static_cast<float>(width) / kTextureSize, v = static_cast<float>(height) / kTextureSize;
            const TLVertex quad[4] = {{left, top, 0, 1, color, 0, 0, 0}, {left, bottom, 0, 1, color, 0, 0, v},
                {right, top, 0, 1, color, 0, u, 0}, {right, bottom, 0, 1, color, 0, u, v}};
            ThrowOnFailure(mD3DDevice->SetTexture(0, texture), "SetTexture theTexture");
            ThrowOnFailure(
                mD3DDevice->DrawPrimitive(PrimitiveType::TriangleStrip, D3DFVF_TLVERTEX, quad, 4, 0), "DrawPrimitive");
            // Unbinds the texture, so that the device does not hold it when it is locked again or
            // released.
            ThrowOnFailure(mD3DDevice->SetTexture(0, nullptr), "SetTexture NULL");
        }
}

void D3DTester::CopyTarget()
{
    SurfaceDesc2 desc;
    desc.dwSize = 124;
    ThrowOnFailure(mRenderTarget->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), "CopyPrimary Lock");
    const PixelFormat& f = desc.ddpfPixelFormat;
    const int bytes = static_cast<int>(f.dwRGBBitCount / 8);
    if (bytes != 4 && bytes != 2) {
        // The exception would skip the unlock at the end, leaving the target locked.
        mRenderTarget->Unlock(nullptr);
        throw TestException(bytes == 3 ? "Can't test 24-bit mode." : "Invalid Color Depth");
    }
    const int width = std::min(mTestImage.mWidth, static_cast<int>(desc.dwWidth));
    const int height = std::min(mTestImage.mHeight, static_cast<int>(desc.dwHeight));
    // The usual target holds the test image's own layout: its rows are copied as they are.
    const bool sameLayout = bytes == 4 && f.dwRBitMask == 0xFF0000u && f.dwGBitMask == 0xFF00u && f.dwBBitMask == 0xFFu;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
        uint32_t* out = mTestImage.mBits.get() + static_cast<size_t>(y) * mTestImage.mWidth;
        if (sameLayout) {
            std::memcpy(out, row, static_cast<size_t>(width) * 4);
            // The target's top byte need not hold alpha, so it is set to opaque; otherwise the
            // exact comparison in RunScene could see differences that are not colour.
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000u;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t raw = 0;
            std::memcpy(&raw, row + x * bytes, static_cast<size_t>(bytes));
            // Each result is masked again to cut off bits of a channel wider than eight. White on
            // a 5-6-5 target reads as 0xFFF8FCF8, a squared distance of 49 + 9 + 49 = 107 from
            // true white and so within the tolerance.
            out[x] = 0xFF000000u | (Widen(raw, f.dwRBitMask, 23) & 0xFF0000u) | (Widen(raw, f.dwGBitMask, 15) & 0xFF00u)
                | (Widen(raw, f.dwBBitMask, 7) & 0xFFu);
        }
    }
    mRenderTarget->Unlock(nullptr);
}

} // namespace Engine
