#pragma once
// The values of the font description language: a single value (its text as written, quotes
// included until stripped) or a list of values that owns its elements.
#include <string>
#include <vector>

namespace Engine {

class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) { }
    virtual ~DataElement() = default;
    // A deep copy owned by the caller.
    virtual DataElement* Duplicate() const = 0;

    bool mIsList;

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

class SingleDataElementW : public DataElement {
public:
    SingleDataElementW() : DataElement(false) { }
    explicit SingleDataElementW(std::wstring text) : DataElement(false), mText(std::move(text)) { }
    DataElement* Duplicate() const override { return new SingleDataElementW(mText); }

    std::wstring mText;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) { }
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;
    DataElement* Duplicate() const override { return new ListDataElement(*this); }
    // Deletes every element.
    void Clear();

    std::vector<DataElement*> mElementVector;
};

} // namespace Engine
