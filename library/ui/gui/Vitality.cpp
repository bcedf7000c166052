/*
 * Counts the shares of a record that outlives its object for as long as a reference needs it. The
 * first reference to an object creates the record with the informer's share in it; whoever gives
 * up the last share deletes it.
 */
#include "library/ui/gui/Vitality.h"

namespace tovak {

VitalityInformer::~VitalityInformer()
{
    if (m_record == nullptr)
        return;
    m_record->alive = false;
    if (--m_record->count <= 0)
        delete m_record;
}

VitalityRef::VitalityRef(VitalityInformer* object) : m_object(object)
{
    if (object == nullptr)
        return;
    if (object->m_record == nullptr) {
        object->m_record = new VitalityInformer::Record;
        object->m_record->count = 1; // the informer's own share
    }
    share(object->m_record);
}

VitalityRef::VitalityRef(const VitalityRef& other) : m_object(other.m_object)
{
    // A dead object's record is not shared; without a record the copy tests dead.
    if (other.is_alive())
        share(other.m_record);
}

VitalityRef& VitalityRef::operator=(const VitalityRef& other)
{
    if (this != &other) {
        release();
        m_object = other.m_object;
        if (other.is_alive())
            share(other.m_record);
    }
    return *this;
}

VitalityRef::~VitalityRef() { release(); }

void VitalityRef::share(VitalityInformer::Record* record)
{
    ++record->count;
    m_record = record;
}

void VitalityRef::release()
{
    if (m_record == nullptr)
        return;
    if (--m_record->count <= 0)
        delete m_record;
    m_record = nullptr;
}

} // namespace tovak
