#pragma once
// The application's resource manager: images, fonts and sounds known by string id and by group.
// Manifests ("resources.xml") are read into the id maps and the group table without loading
// anything; a group is then loaded at once or one resource at a time, unloaded again, and its
// resources handed out by id. Everything it needs of the application (shared images, image
// files, the sound manager) comes through the application's ResourceHost.
#include "engine/graphics/ImageAnimInfo.h"
#include "engine/graphics/SharedImage.h"

#include <exception>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class DDImage;
class Font;
class Image;
class ResourceHost;
class XMLParser;
struct XMLElement;

// What a failed lookup throws: the text of the failure, which `what` returns as well.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(const std::string& text) : mErrorText(text) { }
    const char* what() const noexcept override { return mErrorText.c_str(); }

    std::string mErrorText;
};

// Ordering of group names without regard to letter case.
struct ResourceGroupLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class ResourceManager {
public:
    enum ResType { ResType_Image = 0, ResType_Sound = 1, ResType_Font = 2 };

    class BaseRes {
    public:
        BaseRes() = default;
        BaseRes(const BaseRes&) = delete;
        BaseRes& operator=(const BaseRes&) = delete;
        virtual ~BaseRes() = default;
        // Unloads what the record holds; the record stays known.
        virtual void DeleteResource(ResourceHost* host);

        int mType = ResType_Image;
        std::string mId;
        std::string mResGroup; // the id of the Resources section that declared it
        std::string mPath;
        std::map<std::wstring, std::wstring> mXMLAttributes; // every attribute, for derived managers
        bool mFromProgram = false; // "!program": the program makes it, loading skips it
    };

    class ImageRes : public BaseRes {
    public:
        ImageRes() { mType = ResType_Image; }
        void DeleteResource(ResourceHost* host) override;

        SharedImageHandle mImage; // empty while not loaded
        std::string mAlphaImage;
        std::string mAlphaGridImage;
        std::string mVariant;
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false;
        bool mMinimizeSubdivisions = false;
        int mRows = 1;
        int mCols = 1;
        uint32_t mAlphaColor = 0xFFFFFF;
        ImageAnimInfo mAnimInfo;
    };

    class SoundRes : public BaseRes {
    public:
        SoundRes() { mType = ResType_Sound; }
        void DeleteResource(ResourceHost* host) override;

        int mSoundId = -1; // -1: not loaded
        double mVolume = -1.0; // below 0: the sound manager's default
        int mPanning = 0;
    };

    class FontRes : public BaseRes {
    public:
        FontRes() { mType = ResType_Font; }
        ~FontRes() override;
        void DeleteResource(ResourceHost* host) override;

        Font* mFont = nullptr; // owned; null while not loaded
        // The layer image of an "image" font. The font's description owns it (and keeps it as
        // long as any copy of the font lives), so the record only points at it.
        Image* mImage = nullptr;
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes*>;
    using ResGroupMap = std::map<std::string, ResList, ResourceGroupLess>;

    explicit ResourceManager(ResourceHost* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // --- Reading manifests ---
    virtual bool ParseCommonResource(XMLElement* element, BaseRes* res, ResMap& map);
    virtual bool ParseSoundResource(XMLElement* element);
    virtual bool ParseImageResource(XMLElement* element);
    virtual bool ParseFontResource(XMLElement* element);
    virtual bool ParseSetDefaults(XMLElement* element);
    // One Resources section, after its start tag.
    virtual bool ParseResources();

    // --- Loading, unloading and lookup ---
    virtual void DeleteResources(const std::string& group);
    virtual void DeleteResourceMap(ResMap& map, const std::string& group);
    virtual bool LoadImageResource(ImageRes* res);
    virtual bool LoadFontResource(FontRes* res);
    virtual bool LoadSoundResource(SoundRes* res);
    virtual bool LoadNextResource();
    // Called after every successful load.
    virtual void ResourceLoaded(BaseRes* res);
    virtual void StartLoadResources(const std::string& group);
    virtual bool LoadResources(const std::string& group);
    virtual SharedImageHandle GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);

    // True when no error has been recorded.
    bool ParseResourcesFile(const std::string& fileName);
    // Records the first error only (with the manifest's line and file while one is read);
    // always false.
    bool Fail(const std::string& text);
    std::string GetErrorText() const { return mError; }
    bool HadError() const { return mHasFailed; }

    SharedImageHandle GetImage(const std::string& id);
    Font* GetFont(const std::string& id);
    bool IsGroupLoaded(const std::string& group) const;
    // Records of the group that loading visits; with an empty name, every record.
    int GetNumResources(const std::string& group) const;

    // The records, for derived managers and tests.
    const ResMap& ImageMap() const { return mImageMap; }
    const ResMap& SoundMap() const { return mSoundMap; }
    const ResMap& FontMap() const { return mFontMap; }
    const ResGroupMap& GroupMap() const { return mResGroupMap; }

protected:
    bool DoParseResources();
    // A new record of the kind with the element's common attributes, owned by the map; null
    // (the record deleted) when they fail.
    template <class Res>
    Res* ParseNewResource(XMLElement* element, ResMap& map);
    bool LoadAlphaImage(ImageRes* res, DDImage* image);
    bool LoadAlphaGridImage(ImageRes* res, DDImage* image);
    void ClearError();

    std::set<std::string, ResourceGroupLess> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser;
    std::string mError;
    bool mHasFailed = false;
    ResourceHost* mApp;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    size_t mCurResGroupListItr = 0;
};

} // namespace Engine
