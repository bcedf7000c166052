#pragma once
// References that tell whether an object still exists. The informer (a base of the object) and
// every reference share one counted record; the informer's destructor marks it dead, so a holder
// learns that the object went before touching it.
namespace tovak {

class VitalityInformer {
public:
    VitalityInformer() = default;
    VitalityInformer(const VitalityInformer&) = delete;
    VitalityInformer& operator=(const VitalityInformer&) = delete;
    virtual ~VitalityInformer();

private:
    friend class VitalityRef;
    struct Record {
        int count = 0; // holders, the informer included
        bool alive = true;
    };
    Record* m_record = nullptr;
};

class VitalityRef {
public:
    VitalityRef() = default;
    // An empty reference for a null object.
    explicit VitalityRef(VitalityInformer* object);
    // A copy of a reference to a dead object tests dead too.
    VitalityRef(const VitalityRef& other);
    VitalityRef& operator=(const VitalityRef& other);
    ~VitalityRef();

    void release();
    bool is_alive() const { return m_record != nullptr && m_record->alive; }
    // The object, whether or not it still lives: test is_alive first.
    VitalityInformer* object() const { return m_object; }

private:
    void share(VitalityInformer::Record* record);

    VitalityInformer::Record* m_record = nullptr;
    VitalityInformer* m_object = nullptr;
};

} // namespace tovak
