// Reading resource manifests into the id maps and the group table. Nothing is loaded here.
#include "engine/resources/ResourceHost.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceNumbers.h"
#include "engine/resources/XMLParser.h"
#include "engine/toolbox/PathHelpers.h"
#include "engine/toolbox/TextHelpers.h"

#include <algorithm>

namespace Engine {

namespace {

// Null means the attribute is absent, which differs from present but empty. The pointer leads into
// the element's own map, so use it before the element is read into again.
const std::wstring* FindAttribute(const XMLElement* element, const wchar_t* name)
{
    const auto found = element->mAttributes.find(name);
    return found != element->mAttributes.end() ? &found->second : nullptr;
}

bool HasAttribute(const XMLElement* element, const wchar_t* name) { return FindAttribute(element, name) != nullptr; }

// Absent and empty attributes both give an empty string here; callers that must tell them apart
// ask HasAttribute first.
std::string NarrowAttribute(const XMLElement* element, const wchar_t* name)
{
    const std::wstring* value = FindAttribute(element, name);
    return value != nullptr ? WideToNarrow(*value) : std::string();
}

// Reads a decimal attribute into `out` when present.
void ReadInt(const XMLElement* element, const wchar_t* name, int& out)
{
    // An absent attribute leaves the preset default alone, while one that is present but holds no
    // number sets 0.
    if (const std::wstring* value = FindAttribute(element, name))
        out = ResourceNumbers::ReadInt(*value);
}

void ReadIntList(const XMLElement* element, const wchar_t* name, std::vector<int>& out)
{
    if (const std::wstring* value = FindAttribute(element, name))
        out = ResourceNumbers::ReadIntList(*value);
}

} // namespace

bool ResourceManager::ParseResourcesFile(const std::string& fileName)
{
    // The parser is a member because DoParseResources and ParseResources read on from the same
    // position and Fail takes the line and file from it.
    mXMLParser = std::make_unique<XMLParser>();
    if (!mXMLParser->OpenFile(fileName)) {
        // Fail must come before the reset, or the message would lose its file name.
        Fail("Resource file not found: " + fileName);
        mXMLParser.reset();
        return false;
    }

    XMLElement element;
    while (!mXMLParser->HasFailed()) {
        if (!mXMLParser->NextElement(&element)) {
            // A clean end of the file has no error text of its own: it falls through to the
            // missing manifest tag below.
            if (mXMLParser->HasFailed())
                Fail(WideToNarrow(mXMLParser->GetErrorText()));
            break;
        }
        if (element.mType == XMLElement::TYPE_START) {
            // The first start tag decides: either it is the manifest tag and DoParseResources
            // takes over, including the release of the parser, or the file is refused.
            if (element.mValue == L"ResourceManifest")
                return DoParseResources();
            break;
        }
    }
    // If a parser error was recorded above, this call changes nothing, because Fail keeps the
    // first text.
    Fail("Expecting ResourceManifest tag");
    mXMLParser.reset();
    return false;
}

bool ResourceManager::DoParseResources()
{
    if (!mXMLParser->HasFailed()) {
        XMLElement element;
        // Each round handles one section: the start tag is checked here and ParseResources reads
        // up to the matching end tag. The end tag of the manifest itself is neither a start nor a
        // text and passes through.
        while (mXMLParser->NextElement(&element)) {
            if (element.mType == XMLElement::TYPE_START) {
                const std::string name = WideToNarrow(element.mValue);
                if (name != "Resources") {
                    Fail("Invalid Section '" + name + "'");
                    break;
                }
                mCurResGroup = NarrowAttribute(&element, L"id");
                // Looking the group up creates it or reopens it, so sections "Menu" and "menu" add
                // to one list. Map entries do not move when others are inserted, so the pointer
                // stays good as more groups appear.
                mCurResGroupList = &mResGroupMap[mCurResGroup];
                if (mCurResGroup.empty()) {
                    Fail("No id specified.");
                    break;
                }
                if (!ParseResources())
                    break;
            } else if (element.mType == XMLElement::TYPE_TEXT) {
                Fail("Element Not Expected '" + WideToNarrow(element.mValue) + "'");
                break;
            }
        }
    }
    // NextElement returns false both at the end of the file and on a parser error; only HasFailed
    // tells them apart. ParseResources relies on this step to record the parser's own text.
    if (mXMLParser->HasFailed())
        Fail(WideToNarrow(mXMLParser->GetErrorText()));
    mXMLParser.reset();
    // An error recorded before this manifest and not cleared since also makes the result false.
    return !mHasFailed;
}

bool ResourceManager::ParseResources()
{
    // One element is reused for every tag, so the parse methods must copy what they keep: the next
    // NextElement call overwrites it. When the parser itself fails, this method returns false
    // without calling Fail, because DoParseResources adds the parser's text.
    XMLElement element;
    for (;;) {
        // A file that ends inside a section was cut short: what it declared may be incomplete.
        if (!mXMLParser->NextElement(&element))
            return mXMLParser->HasFailed() ? false : Fail("Unexpected end of file");
        // This end tag belongs to the section, because the end tag of each resource is consumed at
        // the bottom of the loop.
        if (element.mType == XMLElement::TYPE_END)
            return true;
        if (element.mType == XMLElement::TYPE_TEXT)
            return Fail("Element Not Expected '" + WideToNarrow(element.mValue) + "'");
        if (element.mType != XMLElement::TYPE_START)
            continue;

        const std::string name = WideToNarrow(element.mValue);
        bool parsed = false;
        if (name == "Image")
            parsed = ParseImageResource(&element);
        else if (name == "Sound")
            parsed = ParseSoundResource(&element);
        else if (name == "Font")
            parsed = ParseFontResource(&element);
        else if (name == "SetDefaults")
            parsed = ParseSetDefaults(&element);
        else
            return Fail("Invalid Section '" + name + "'");
        if (!parsed)
            return false;
        if (!mXMLParser->NextElement(&element))
            return mXMLParser->HasFailed() ? false : Fail("Unexpected end of file");
        // A resource carries everything in its attributes, so its start tag must be followed
        // directly by its end tag; nested tags or text are refused.
        if (element.mType != XMLElement::TYPE_END)
            return Fail("Unexpected element found.");
    }
}

bool ResourceManager::ParseSetDefaults(XMLElement* element)
{
    // The slash is put back after trimming, so that a path can simply be appended: "images"
    // becomes "images/", and "logo" is then stored as "images/logo". The defaults are not reset
    // between sections, so they hold until the next SetDefaults changes them.
    if (HasAttribute(element, L"path"))
        mDefaultPath = RemoveTrailingSlash(NarrowAttribute(element, L"path")) + "/";
    // No separator is added to the prefix: "IMG_" and the id "LOGO" give "IMG_LOGO".
    if (HasAttribute(element, L"idprefix"))
        mDefaultIdPrefix = RemoveTrailingSlash(NarrowAttribute(element, L"idprefix"));
    return true;
}

// Ownership of res depends on the result: on true the map owns it, on false the caller still does
// and must delete it. An override has to keep to this, because ParseNewResource acts on it.
bool ResourceManager::ParseCommonResource(XMLElement* element, BaseRes* res, ResMap& map)
{
    const std::string path = NarrowAttribute(element, L"path");
    if (path.empty())
        return Fail("No path specified.");

    res->mXMLAttributes.clear();
    for (const auto& attribute : element->mAttributes)
        res->mXMLAttributes[attribute.first] = attribute.second;
    res->mFromProgram = false;
    // A path starting with '!' is not a file, so the default path is left off. Only the exact text
    // "!program" marks a record made by the program; others, such as "!sys:Arial", are left for
    // ParseFontResource to take apart.
    if (path[0] == '!') {
        res->mPath = path;
        res->mFromProgram = path == "!program";
    } else {
        res->mPath = mDefaultPath + path;
    }
    // Without an id, one is derived from the path; the prefix applies in both cases.
    if (HasAttribute(element, L"id"))
        res->mId = mDefaultIdPrefix + NarrowAttribute(element, L"id");
    else
        res->mId = mDefaultIdPrefix + GetFileNamePart(res->mPath, true);
    res->mResGroup = mCurResGroup;

    // The first definition stays; the caller deletes the new record.
    if (map.count(res->mId) != 0)
        return Fail("Resource already defined.");
    // The duplicate check has to come first: emplace on a taken id would destroy the new record
    // and leave the caller with a dangling pointer. Ids are unique per map only, so an image and a
    // sound may share one.
    map.emplace(res->mId, std::unique_ptr<BaseRes>(res));
    if (mCurResGroupList != nullptr)
        mCurResGroupList->push_back(res);
    return true;
}

template <class Res>
Res* ResourceManager::ParseNewResource(XMLElement* element, ResMap& map)
{
    auto* res = new Res();
    if (!ParseCommonResource(element, res, map)) {
        delete res;
        return nullptr;
    }
    // The record is now in the map and in the group list, so a caller that fails on a later
    // attribute must not delete it.
    return res;
}

bool ResourceManager::ParseSoundResource(XMLElement* element)
{
    SoundRes* res = ParseNewResource<SoundRes>(element, mSoundMap);
    if (res == nullptr)
        return false;
    // Text without a number leaves mVolume at -1.0, which stands for the sound manager's default.
    if (const std::wstring* volume = FindAttribute(element, L"volume"))
        ResourceNumbers::ReadDouble(*volume, res->mVolume);
    if (const std::wstring* pan = FindAttribute(element, L"pan"))
        res->mPanning = ResourceNumbers::ReadInt(*pan);
    return true;
}

bool ResourceManager::ParseImageResource(XMLElement* element)
{
    ImageRes* res = ParseNewResource<ImageRes>(element, mImageMap);
    if (res == nullptr)
        return false;

    if (HasAttribute(element, L"alphaimage"))
        res->mAlphaImage = mDefaultPath + NarrowAttribute(element, L"alphaimage");
    // An unreadable colour leaves the preset 0xFFFFFF in place.
    if (const std::wstring* color = FindAttribute(element, L"alphacolor"))
        ResourceNumbers::ReadHex(*color, res->mAlphaColor);
    if (HasAttribute(element, L"alphagrid"))
        res->mAlphaGridImage = mDefaultPath + NarrowAttribute(element, L"alphagrid");
    if (HasAttribute(element, L"variant"))
        res->mVariant = NarrowAttribute(element, L"variant");
    ReadInt(element, L"rows", res->mRows);
    ReadInt(element, L"cols", res->mCols);

    // These flags count by presence alone, whatever their value: nopal="0" turns palettizing off
    // just as nopal="1" does.
    res->mPalletize = !HasAttribute(element, L"nopal");
    res->mA4R4G4B4 = HasAttribute(element, L"a4r4g4b4");
    res->mA8R8G8B8 = HasAttribute(element, L"a8r8g8b8");
    res->mDDSurface = HasAttribute(element, L"ddsurface");
    res->mMinimizeSubdivisions = HasAttribute(element, L"minsubdivide");
    // "nobits" wins over the other two. Otherwise only the attribute for the host's current mode
    // is looked at, and having no host counts as 2D.
    if (HasAttribute(element, L"nobits"))
        res->mPurgeBits = true;
    else if (mApp != nullptr && mApp->HostUsesHardware3D())
        res->mPurgeBits = HasAttribute(element, L"nobits3d");
    else
        res->mPurgeBits = HasAttribute(element, L"nobits2d");

    ImageAnimInfo& anim = res->mAnimInfo;
    if (const std::wstring* type = FindAttribute(element, L"anim")) {
        // Animation names are matched without regard to case. Without the attribute, the type
        // keeps its initial value.
        const std::string name = ToLower(WideToNarrow(*type));
        if (name == "none")
            anim.mAnimType = 0;
        else if (name == "once")
            anim.mAnimType = 1;
        else if (name == "pingpong")
            anim.mAnimType = 2;
        else if (name == "loop")
            anim.mAnimType = 3;
        else
            return Fail("Invalid animation type.");
    }
    if (anim.mAnimType != 0)
        ReadInt(element, L"framedelay", anim.mFrameDelay);
    int beginDelay = 0;
    int endDelay = 0;
    ReadInt(element, L"begindelay", beginDelay);
    ReadInt(element, L"enddelay", endDelay);
    ReadIntList(element, L"perframedelay", anim.mPerFrameDelay);
    ReadIntList(element, L"framemap", anim.mFrameMap);
    // Called after the delays and the frame map are read, so that they are in place. The larger
    // dimension is the frame count passed on: a strip of 1 row and 8 columns gives 8.
    if (anim.mAnimType != 0)
        anim.Compute(std::max(res->mRows, res->mCols), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ParseFontResource(XMLElement* element)
{
    FontRes* res = ParseNewResource<FontRes>(element, mFontMap);
    if (res == nullptr)
        return false;
    if (HasAttribute(element, L"image"))
        res->mImagePath = NarrowAttribute(element, L"image");
    if (HasAttribute(element, L"tags"))
        res->mTags = NarrowAttribute(element, L"tags");

    // For "!sys:Arial" the five characters of the marker are cut off and mPath becomes the face
    // name "Arial". The test works because ParseCommonResource put no default path in front.
    if (res->mPath.compare(0, 5, "!sys:") == 0) {
        res->mSysFont = true;
        res->mPath = res->mPath.substr(5);
        ReadInt(element, L"size", res->mSize);
        // mSize starts at 0, so a missing size is refused in the same way as a zero or negative
        // one.
        if (res->mSize <= 0)
            return Fail("SysFont needs point size");
        res->mBold = HasAttribute(element, L"bold");
        res->mItalic = HasAttribute(element, L"italic");
        res->mShadow = HasAttribute(element, L"shadow");
        res->mUnderline = HasAttribute(element, L"underline");
    }
    return true;
}

} // namespace Engine
