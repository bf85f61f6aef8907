/*
 * Checks JSON members and copies them into record fields. An absent member leaves its field alone
 * and counts as success; a wrong one goes through Fail, whose false travels straight back to the
 * caller.
 */
#include "game/profile/SaveJson.h"

#include <limits>

namespace {

bool ToInt32(const SaveJson::In& value, int32_t& out) {
    // Unsigned comes first because is_number_integer is true for it too: 18446744073709551615 read
    // as int64 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

}  // namespace

// The pointer refers into `object` and must not outlive it. A member holding JSON null still gives
// a non-null pointer.
const SaveJson::In* SaveJson::Member(const In& object, std::string_view name) {
    if (!object.is_object())
        return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool SaveJson::Fail(std::string* why, std::string_view name, std::string_view what) {
    if (why)
        *why = std::string(name) + " " + std::string(what);
    return false;
}

bool SaveJson::ReadInt(const In& object, std::string_view name, int32_t& field, std::string* why) {
    const In* member = Member(object, name);
    if (!member)
        return true;
    int32_t value = 0;
    if (!ToInt32(*member, value))
        return Fail(why, name, "is not a 32-bit integer");
    field = value;
    return true;
}

bool SaveJson::ReadIntArray(const In& object, std::string_view name, std::vector<int32_t>& field,
                            std::string* why) {
    return ReadArray(object, name, field, why, [&](const In& element, int32_t& value) {
        // Fail runs only when the conversion fails, so [1, 2.5] stops at 2.5 and `field` keeps its
        // old numbers.
        return ToInt32(element, value) || Fail(why, name, "holds an element that is not a 32-bit integer");
    });
}
