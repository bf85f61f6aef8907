#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reading and writing the members of save records. Records are written in
// the compact form the save files have always had: their fields in
// declaration order, no white space. Reading is lenient about what a file
// lacks (a field it does not mention keeps its value, members we do not know
// are ignored) and strict about what it holds: a known member of the wrong
// kind means the file is damaged, and the caller gets false with a reason.
class SaveJson {
public:
    SaveJson() = delete;

    // Written: insertion order is member order.
    using Out = nlohmann::ordered_json;
    // Read: lookups by name, order does not matter.
    using In = nlohmann::json;

    // Fills `field` from the member `name` when the object has it. False when
    // the member is not a whole number within 32-bit signed range.
    static bool ReadInt(const In& object, std::string_view name, int32_t& field, std::string* why);
    // Replaces `field` with the member's numbers when the object has it; a
    // null member reads as an empty array (older writers wrote absent arrays so).
    static bool ReadIntArray(const In& object, std::string_view name, std::vector<int32_t>& field,
                             std::string* why);

    // Replaces `field` with one record per element of the member's array, each
    // one made fresh and filled by its FromJson.
    template <typename Record>
    static bool ReadRecordArray(const In& object, std::string_view name, std::vector<Record>& field,
                                std::string* why) {
        return ReadArray(object, name, field, why, [&](const In& element, Record& record) {
            if (!element.is_object())
                return Fail(why, name, "holds an element that is not an object");
            return record.FromJson(element, why);
        });
    }

    // The one reading of an array member: absent leaves `field`, null empties
    // it, anything but an array fails; each element is read by `readElement`
    // into a fresh value, and `field` changes only when every element read.
    template <typename T, typename ReadElement>
    static bool ReadArray(const In& object, std::string_view name, std::vector<T>& field, std::string* why,
                          ReadElement readElement) {
        const In* member = Member(object, name);
        if (!member)
            return true;
        if (member->is_null()) {
            field.clear();
            return true;
        }
        if (!member->is_array())
            return Fail(why, name, "is not an array");
        std::vector<T> values;
        values.reserve(member->size());
        for (const In& element : *member) {
            T value{};
            if (!readElement(element, value))
                return false;
            values.push_back(std::move(value));
        }
        field = std::move(values);
        return true;
    }

    template <typename Record>
    static void WriteRecordArray(Out& object, std::string_view name, const std::vector<Record>& field) {
        Out array = Out::array();
        for (const Record& record : field) {
            Out element = Out::object();
            record.ToJson(element);
            array.push_back(std::move(element));
        }
        object[std::string(name)] = std::move(array);
    }

    // The member of that name, or null.
    static const In* Member(const In& object, std::string_view name);
    // Sets `why` to "<name> <what>" and returns false.
    static bool Fail(std::string* why, std::string_view name, std::string_view what);
};
