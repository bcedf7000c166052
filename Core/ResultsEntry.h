#pragma once
// One row of the best-results table: a player's name and a shared result.
#include "Core/ResultsLevelResult.h"
#include "library/Object.h" // the stream classes

#include <boost/shared_ptr.hpp>
#include <string>

namespace tovak::brakken::core {

class ResultEntry {
public:
    ResultEntry() = default;
    ResultEntry(std::string name, boost::shared_ptr<LevelResultI> result)
        : name(std::move(name)), result(std::move(result))
    {
    }
    virtual ~ResultEntry() = default;
    ResultEntry(const ResultEntry&) = default;
    ResultEntry& operator=(const ResultEntry&) = default;

    // int32 version 0, the name, then the result as a counted reference.
    void write(io::OStream& stream) const;
    // False when the stream failed.
    bool read(io::IStream& stream);

    std::string name;
    boost::shared_ptr<LevelResultI> result;
};

// Row order: the better result first; rows that are neither better nor worse keep their order.
struct ResultRowOrder {
    bool operator()(const ResultEntry& a, const ResultEntry& b) const { return b.result->is_improved_by(*a.result); }
};

} // namespace tovak::brakken::core
