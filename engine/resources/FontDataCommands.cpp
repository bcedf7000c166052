// The commands of font descriptions.
#include "engine/graphics/DDImage.h"
#include "engine/resources/FontData.h"
#include "engine/resources/ResourceHost.h"
#include "engine/toolbox/NumberParsing.h"
#include "engine/toolbox/PathHelpers.h"
#include "engine/toolbox/TextHelpers.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace Engine {

namespace {

// What the parameters of one command came to: an invalid type or a size mismatch fails the
// command once its valid parts are applied.
struct Outcome {
    // Set by the readers and by range checks; finish reports it ahead of a size mismatch.
    bool invalidType = false;
    bool sizeMismatch = false;
};

// The cast is unchecked, so the caller must have ruled out a list first.
const std::wstring& TextOf(const DataElement& value) { return static_cast<const SingleDataElementW&>(value).mText; }

} // namespace

// Each command first checks its parameter count, then reads its parameters through the lambdas
// below, which record a failure in outcome instead of stopping. What could be read is applied, and
// finish turns the record into the result. A false result ends the parsing of the file, but
// settings already applied stay.
bool FontData::HandleCommand(ListDataElement& command)
{
    const std::wstring name = ToUpperW(TextOf(*command.mElementVector[0]));
    // These pointers are borrowed from the command, which must hold at least its name; index 0 is
    // the first parameter after it.
    const std::vector<DataElement*> params(command.mElementVector.begin() + 1, command.mElementVector.end());
    Outcome outcome;

    // Parameter readers; each marks an invalid type on failure.
    auto nameParam = [&](size_t i, std::wstring& out) {
        if (params[i]->mIsList) {
            outcome.invalidType = true;
            return false;
        }
        out = TextOf(*params[i]);
        return true;
    };
    auto layerParam = [&](size_t i, FontLayer*& out) {
        // Null on failure, so callers must test the returned flag before they dereference the
        // layer.
        out = nullptr;
        if (!GetLayer(*params[i], &out)) {
            outcome.invalidType = true;
            return false;
        }
        return true;
    };
    auto intParam = [&](size_t i, int& out) {
        // Takes the number from the parameter's own text, without the Resolve methods that the
        // list readers go through.
        if (params[i]->mIsList || !ParseIntW(TextOf(*params[i]), &out)) {
            outcome.invalidType = true;
            return false;
        }
        return true;
    };
    auto stringParam = [&](size_t i, std::wstring& out) {
        if (!ResolveToString(*params[i], &out)) {
            outcome.invalidType = true;
            return false;
        }
        return true;
    };
    auto stringsParam = [&](size_t i, std::vector<std::wstring>& out) {
        if (!ResolveToStrings(*params[i], &out)) {
            outcome.invalidType = true;
            return false;
        }
        return true;
    };
    // Strings each of exactly `length` characters; the others stay empty and are skipped.
    auto charsParam = [&](size_t i, size_t length, std::vector<std::optional<std::wstring>>& out) {
        std::vector<std::wstring> texts;
        if (!stringsParam(i, texts))
            return false;
        for (std::wstring& text : texts) {
            if (text.size() == length) {
                out.emplace_back(std::move(text));
            } else {
                outcome.invalidType = true;
                // The empty slot keeps later strings aligned with their values: for "A", "BC", "D"
                // and widths 5, 6, 7, D still gets 7 while the 6 is skipped, and the command fails
                // in finish.
                out.emplace_back();
            }
        }
        return true;
    };
    auto intsParam = [&](size_t i, std::vector<int>& out) {
        if (!ResolveToInts(*params[i], &out)) {
            outcome.invalidType = true;
            return false;
        }
        return true;
    };
    auto doublesParam = [&](size_t i, std::vector<double>& out) {
        if (!ResolveToDoubles(*params[i], &out)) {
            outcome.invalidType = true;
            return false;
        }
        return true;
    };
    // Lists of exactly `count` numbers (rectangles 4, points 2).
    auto tuplesParam = [&](size_t i, size_t count, std::vector<std::optional<std::vector<int>>>& out) {
        ListDataElement list;
        if (!ResolveToList(*params[i], &list)) {
            outcome.invalidType = true;
            return false;
        }
        for (const DataElement* element : list.mElementVector) {
            std::vector<int> numbers;
            // A list of the wrong length also leaves an empty slot: with count 2, (1,2) and (3)
            // give one filled and one empty entry.
            if (ResolveToInts(*element, &numbers) && numbers.size() == count) {
                out.emplace_back(std::move(numbers));
            } else {
                outcome.invalidType = true;
                out.emplace_back();
            }
        }
        return true;
    };
    auto sameSize = [&](size_t a, size_t b) {
        // Callers test this last in their conditions, so a mismatch is recorded only when both
        // lists could be read.
        if (a != b)
            outcome.sizeMismatch = true;
        return a == b;
    };
    auto finish = [&]() {
        // At most one message comes from here per command, and it must run after the values are
        // applied, since applying can still mark an invalid type.
        if (outcome.invalidType)
            return ReportError(L"Invalid Paramater Type");
        if (outcome.sizeMismatch)
            return ReportError(L"List Size Mismatch");
        return true;
    };
    auto expect = [&](size_t count) {
        // Must pass before any reader runs, because the readers index params without a bounds
        // check.
        if (params.size() == count)
            return true;
        ReportError(L"Invalid Number of Parameters");
        return false;
    };
    // A layer and one int applied to a field.
    auto layerInt = [&](std::function<void(FontLayer&, int)> apply) {
        if (!expect(2))
            return false;
        FontLayer* layer = nullptr;
        int value = 0;
        const bool haveLayer = layerParam(0, layer);
        // The number is read before the layer flag is tested, so a bad number is marked even when
        // the layer is unknown.
        if (intParam(1, value) && haveLayer)
            apply(*layer, value);
        return finish();
    };
    // A layer, characters and a vector of per-character values.
    auto perChar = [&](auto&& readValues, auto&& apply) {
        if (!expect(3))
            return false;
        FontLayer* layer = nullptr;
        std::vector<std::optional<std::wstring>> chars;
        const bool haveLayer = layerParam(0, layer);
        const bool haveChars = charsParam(1, 1, chars);
        // An optional of optionals: the outer one is empty when the list could not be read, an
        // inner one when a single entry was malformed.
        auto values = readValues(2);
        if (haveLayer && haveChars && values && sameSize(chars.size(), values->size())) {
            // Entries are applied in order, so a repeated character keeps its last value. When
            // apply returns false the loop stops without finish, leaving the report to the caller;
            // earlier characters stay changed.
            for (size_t k = 0; k < chars.size(); ++k)
                if (chars[k] && (*values)[k])
                    if (!apply(*layer, (*chars[k])[0], *(*values)[k]))
                        return false;
        }
        return finish();
    };
    auto readInts = [&](size_t i) {
        // Wraps plain numbers in optionals so that perChar can treat them like tuples, though here
        // no inner entry is ever empty.
        std::optional<std::vector<std::optional<int>>> result;
        std::vector<int> ints;
        if (intsParam(i, ints))
            result.emplace(ints.begin(), ints.end());
        return result;
    };
    auto readTuples = [&](size_t count) {
        // The count is copied because the parameter ends when readTuples returns, while the
        // closure runs later, inside perChar.
        return [&, count](size_t i) {
            std::optional<std::vector<std::optional<std::vector<int>>>> result;
            std::vector<std::optional<std::vector<int>>> tuples;
            if (tuplesParam(i, count, tuples))
                result = std::move(tuples);
            return result;
        };
    };
    auto colour = [&](bool multiply) {
        if (!expect(2))
            return false;
        FontLayer* layer = nullptr;
        std::vector<double> values;
        const bool haveLayer = layerParam(0, layer);
        if (doublesParam(1, values)) {
            // Exactly four fractions are needed. Each is scaled by 255 and truncated, so 1.0 gives
            // 255 and 0.5 gives 127; nothing is clamped here.
            if (values.size() != 4)
                outcome.invalidType = true;
            else if (haveLayer)
                (multiply ? layer->mColorMult : layer->mColorAdd)
                    = Color(static_cast<int>(values[0] * 255.0), static_cast<int>(values[1] * 255.0),
                        static_cast<int>(values[2] * 255.0), static_cast<int>(values[3] * 255.0));
        }
        return finish();
    };

    if (name == L"DEFINE") {
        if (!expect(2))
            return false;
        std::wstring defineName;
        // The name is taken as written, without resolving it, and text that looks like a literal
        // is refused because it could not serve as a name.
        if (!nameParam(0, defineName) || LooksLiteral(defineName))
            return ReportError(L"Invalid Paramater Type");
        // Storing null deletes the earlier value, and the erase then drops the null entry. This
        // happens before the new value is resolved, so a definition cannot refer to its own former
        // value, and the name stays undefined if resolving fails.
        SetDefine(defineName, nullptr);
        mDefineMap.erase(ToUpperW(defineName));
        DataElement* value = nullptr;
        if (params[1]->mIsList) {
            auto* list = new ListDataElement();
            if (!ResolveValues(*static_cast<ListDataElement*>(params[1]), list)) {
                delete list;
                return false;
            }
            value = list;
        } else if (DataElement* existing = FindDefine(TextOf(*params[1]))) {
            // A copy, because each define deletes its own tree; sharing one would delete it twice.
            value = existing->Duplicate();
        } else {
            // Text that names no define is kept as it stands, as a literal value.
            value = params[1]->Duplicate();
        }
        SetDefine(defineName, value);
        return true;
    }
    // Builds a list of rectangles lying side by side, in the four-number form that
    // LAYERSETIMAGEMAP reads, and stores it as a define.
    if (name == L"CREATEHORZSPANRECTLIST") {
        if (!expect(3))
            return false;
        std::wstring defineName;
        std::vector<int> rect, widths;
        const bool haveName = nameParam(0, defineName);
        const bool haveRect = intsParam(1, rect);
        if (haveRect && rect.size() != 4)
            outcome.invalidType = true;
        if (haveName && haveRect && rect.size() == 4 && intsParam(2, widths)) {
            auto* list = new ListDataElement();
            // Each width takes the place of the rectangle's third number, which is otherwise
            // unused: (0,0,10,20) with widths 5 and 7 gives (0,0,5,20) and (5,0,7,20).
            int x = rect[0];
            for (int width : widths) {
                auto* entry = new ListDataElement();
                for (int number : {x, rect[1], width, rect[3]})
                    entry->mElementVector.push_back(new SingleDataElementW(std::to_wstring(number)));
                list->mElementVector.push_back(entry);
                x += width;
            }
            // The define map takes over the whole tree, so nothing is deleted here.
            SetDefine(defineName, list);
        }
        return finish();
    }
    if (name == L"SETDEFAULTPOINTSIZE") {
        if (!expect(1))
            return false;
        int size = 0;
        if (intParam(0, size))
            mDefaultPointSize = size;
        return finish();
    }
    if (name == L"SETCHARMAP") {
        if (!expect(2))
            return false;
        std::vector<std::optional<std::wstring>> from, to;
        const bool haveFrom = charsParam(0, 1, from);
        if (charsParam(1, 1, to) && haveFrom && sameSize(from.size(), to.size())) {
            // The casts keep the index within the 256 entries of the map. Pairs go by position:
            // from "a", "b" to "A", "B" makes MapChar turn 'a' into 'A'.
            for (size_t k = 0; k < from.size(); ++k)
                if (from[k] && to[k])
                    mCharMap[static_cast<uint8_t>((*from[k])[0])] = static_cast<uint8_t>((*to[k])[0]);
        }
        return finish();
    }
    if (name == L"CREATELAYER" || name == L"CREATELAYERFROM") {
        const bool copy = name == L"CREATELAYERFROM";
        if (!expect(copy ? 2 : 1))
            return false;
        std::wstring layerName;
        FontLayer* source = nullptr;
        const bool haveName = nameParam(0, layerName);
        // CREATELAYER never reads a second parameter; its source stays null, which makes AddLayer
        // start from default settings.
        const bool haveSource = !copy || layerParam(1, source);
        if (haveName && haveSource)
            AddLayer(layerName, source);
        return finish();
    }
    if (name == L"LAYERREQUIRETAGS" || name == L"LAYEREXCLUDETAGS") {
        if (!expect(2))
            return false;
        FontLayer* layer = nullptr;
        std::vector<std::wstring> tags;
        const bool haveLayer = layerParam(0, layer);
        if (stringsParam(1, tags) && haveLayer) {
            // Tags are appended, so repeated commands for one layer add up instead of replacing
            // the earlier list.
            auto& target = name == L"LAYERREQUIRETAGS" ? layer->mRequiredTags : layer->mExcludedTags;
            for (const std::wstring& tag : tags)
                target.push_back(ToUpperW(tag));
        }
        return finish();
    }
    if (name == L"LAYERPOINTRANGE") {
        if (!expect(3))
            return false;
        FontLayer* layer = nullptr;
        int low = 0, high = 0;
        const bool haveLayer = layerParam(0, layer);
        const bool haveLow = intParam(1, low);
        const bool haveHigh = intParam(2, high);
        // The two limits are applied independently: with a valid low and an unreadable high, the
        // low is set and the command still fails.
        if (haveLayer && haveLow)
            layer->mMinPointSize = low;
        if (haveLayer && haveHigh)
            layer->mMaxPointSize = high;
        return finish();
    }
    if (name == L"LAYERSETPOINTSIZE")
        return layerInt([](FontLayer& l, int v) { l.mPointSize = v; });
    if (name == L"LAYERSETIMAGE") {
        if (!expect(2))
            return false;
        FontLayer* layer = nullptr;
        std::wstring file;
        const bool haveLayer = layerParam(0, layer);
        if (stringParam(1, file) && haveLayer) {
            // Relative paths start from the directory of the description itself, not from the
            // working directory.
            const std::string path
                = ResolveRelativePath(platform::WideToCp1251(file), GetDirectoryPart(mSourceFile, true));
            // Layers naming the same resolved path share one handle within this font, and the
            // application is asked only once.
            auto cached = mImageMap.find(path);
            if (cached != mImageMap.end()) {
                layer->mImage = cached->second;
            } else {
                bool created = false;
                SharedImageHandle handle;
                if (mApp != nullptr)
                    handle = mApp->HostGetSharedImage(path, "", &created);
                // Without an application the handle stays empty and ends here too. A failed image
                // is not put in the cache.
                if (handle.GetImage() == nullptr)
                    return ReportError(L"Failed to Load Image");
                // Only a newly created image is converted; one that was already shared is taken as
                // it is.
                if (created)
                    if (DDImage* image = handle.GetDDImage())
                        image->ConvertToPalette();
                layer->mImage = handle;
                mImageMap[path] = handle;
            }
        }
        return finish();
    }
    if (name == L"LAYERSETDRAWMODE") {
        // The mark set here is seen because layerInt calls finish after apply. Only 0 and 1 pass,
        // so a command cannot bring back the default of -1.
        return layerInt([&](FontLayer& l, int v) {
            if (v == 0 || v == 1)
                l.mDrawMode = v;
            else
                outcome.invalidType = true;
        });
    }
    if (name == L"LAYERSETCOLORMULT")
        return colour(true);
    if (name == L"LAYERSETCOLORADD")
        return colour(false);
    if (name == L"LAYERSETASCENT")
        return layerInt([](FontLayer& l, int v) { l.mAscent = v; });
    if (name == L"LAYERSETASCENTPADDING")
        return layerInt([](FontLayer& l, int v) { l.mAscentPadding = v; });
    if (name == L"LAYERSETLINESPACINGOFFSET")
        return layerInt([](FontLayer& l, int v) { l.mLineSpacingOffset = v; });
    if (name == L"LAYERSETSPACING")
        return layerInt([](FontLayer& l, int v) { l.mSpacing = v; });
    if (name == L"LAYERSETBASEORDER")
        return layerInt([](FontLayer& l, int v) { l.mBaseOrder = v; });
    if (name == L"LAYERSETOFFSET") {
        if (!expect(2))
            return false;
        FontLayer* layer = nullptr;
        std::vector<int> offset;
        const bool haveLayer = layerParam(0, layer);
        // The pair is read even when the layer is unknown, and both offsets change together or not
        // at all.
        if (intsParam(1, offset)) {
            if (offset.size() != 2) {
                outcome.invalidType = true;
            } else if (haveLayer) {
                layer->mOffsetX = offset[0];
                layer->mOffsetY = offset[1];
            }
        }
        return finish();
    }
    if (name == L"LAYERSETCHARWIDTHS")
        return perChar(readInts, [](FontLayer& l, wchar_t c, int v) {
            // Sets the advance only, independently of the width of the glyph's image rectangle.
            l.GetOrCreateChar(c)->mWidth = v;
            return true;
        });
    if (name == L"LAYERSETCHARORDERS")
        return perChar(readInts, [](FontLayer& l, wchar_t c, int v) {
            l.GetOrCreateChar(c)->mOrder = v;
            return true;
        });
    if (name == L"LAYERSETCHAROFFSETS")
        return perChar(readTuples(2), [](FontLayer& l, wchar_t c, const std::vector<int>& p) {
            CharData* entry = l.GetOrCreateChar(c);
            entry->mOffsetX = p[0];
            entry->mOffsetY = p[1];
            return true;
        });
    if (name == L"LAYERSETIMAGEMAP") {
        // The image must be known before any rectangle is applied, because the bounds test below
        // dereferences it. A wrong count, a list or an unknown layer falls through, and perChar
        // reports it.
        if (params.size() == 3) {
            auto known = params[0]->mIsList ? mFontLayerMap.end() : mFontLayerMap.find(ToUpperW(TextOf(*params[0])));
            if (known != mFontLayerMap.end() && known->second->mImage.GetImage() == nullptr)
                return ReportError(L"Layer image not set");
        }
        bool outOfBounds = false;
        FontLayer* mapped = nullptr;
        const bool ok = perChar(readTuples(4), [&](FontLayer& l, wchar_t c, const std::vector<int>& r) {
            const Image* image = l.mImage.GetImage();
            // A rectangle may touch the image's edge but not pass it: in an image 64 wide, x 60
            // with width 4 fits, and width 5 reaches 65 and fails.
            if (r[0] < 0 || r[1] < 0 || r[0] + r[2] > image->mWidth || r[1] + r[3] > image->mHeight) {
                // The flag tells this failure, still unreported, from those perChar has already
                // reported through finish or expect.
                outOfBounds = true;
                return false;
            }
            l.GetOrCreateChar(c)->mImageRect = Rect(r[0], r[1], r[2], r[3]);
            mapped = &l;
            return true;
        });
        if (outOfBounds)
            return ReportError(L"Image rectangle out of bounds");
        if (mapped != nullptr) {
            // The height is taken anew over all existing pages, including characters set by
            // earlier commands. A glyph 20 high with y offset 3 counts as 23. Offsets set after
            // this command do not count until the next image map, so the order of commands
            // matters.
            int height = 0;
            for (int page = 0; page < FontLayer::kPageCount; ++page)
                if (mapped->mCharData[page])
                    for (int i = 0; i < FontLayer::kPageSize; ++i)
                        height = std::max(height,
                            mapped->mCharData[page][i].mImageRect.mHeight + mapped->mCharData[page][i].mOffsetY);
            mapped->mDefaultHeight = height;
        }
        // The height is updated even when perChar failed on some entries, since the valid ones
        // were applied.
        return ok;
    }
    if (name == L"LAYERSETKERNINGPAIRS") {
        if (!expect(3))
            return false;
        FontLayer* layer = nullptr;
        std::vector<std::optional<std::wstring>> pairs;
        const bool haveLayer = layerParam(0, layer);
        const bool havePairs = charsParam(1, 2, pairs);
        std::vector<int> values;
        const bool haveValues = intsParam(2, values);
        if (haveLayer && havePairs && haveValues && sameSize(pairs.size(), values.size())) {
            for (size_t k = 0; k < pairs.size(); ++k) {
                if (!pairs[k])
                    continue;
                CharData* first = layer->FindChar((*pairs[k])[0]);
                if (first == nullptr)
                    return true; // a pair on a page never set ends the command
                // Kerning is kept with the first character and keyed by the second; the value must
                // lie within -128 to 127 to fit the field.
                first->mKerningOffsets[(*pairs[k])[1]] = static_cast<int8_t>(values[k]);
            }
        }
        return finish();
    }
    return ReportError(L"Unknown Command");
}

} // namespace Engine
