/*
 * Gives a list sole ownership of the elements it points to: copying duplicates each element,
 * nested lists included, and clearing or destroying the list deletes them.
 */
#include "engine/resources/DataElement.h"

namespace Engine {

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    mElementVector.reserve(other.mElementVector.size());
    for (const DataElement* element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    // Without this test, Clear would delete the elements about to be duplicated.
    if (this == &other)
        return *this;
    Clear();
    for (const DataElement* element : other.mElementVector)
        mElementVector.push_back(element->Duplicate());
    return *this;
}

ListDataElement::~ListDataElement() { Clear(); }

void ListDataElement::Clear()
{
    for (DataElement* element : mElementVector)
        delete element;
    mElementVector.clear();
}

} // namespace Engine
