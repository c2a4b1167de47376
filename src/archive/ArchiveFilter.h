#pragma once
// Row conditions for the archive's queries. The condition is SQL text with '?' for every value,
// and the values are bound to the statement, so a quote in a name or a search text is just a
// character to store and to find.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qorw {

struct ArchiveFilter {
    using Value = std::variant<std::string, int64_t>;
    std::string condition;  // without WHERE; empty for all rows
    std::vector<Value> values;

    bool Empty() const { return condition.empty(); }
    static ArchiveFilter ByCode(int64_t code);  // "\"Code\" = ?"
    // The rows of one shooter's name, whole. An empty name is a name too: it selects the rows
    // stored without one (empty or NULL), not every row as an empty search field does.
    static ArchiveFilter ByName(const std::string& name);
};

// What the browser's search fields hold, as typed (UTF-8).
struct ArchiveSearch {
    std::string name = {};     // "Фамилия: "
    std::string group = {};    // "Группа: "
    std::string date = {};     // "Дата стрельбы: "
    std::string mark = {};     // "Оценка: "
    std::string comment = {};  // "Комментарий: "
};

// One parenthesised condition per non-empty field in the order name, group, grade, comment, date,
// joined with " AND ". Name, group, grade and comment match whole; the date matches any part of
// the stored date-time. Rows written in Windows-1251 by older installations match too.
ArchiveFilter BuildSearchFilter(const ArchiveSearch& search);

// Windows-1251 bytes of UTF-8 text, or nothing when a character has no such byte.
bool Utf8ToCp1251(const std::string& utf8, std::string& out);

}  // namespace qorw
