// Fuzz target: one input read as AIS_MOB_List.csv, buddy.csv and AlarmList.txt, then written back.
// The lists are read from memory (the file layer has tests of its own), so each input costs only
// the parsing. The tables are kept across inputs (each load starts them afresh, which the fuzzer
// checks too): made anew for each input, their fixed arrays cost more than reading a full list.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "ListFile.h"
#include "alarms/FriendList.h"
#include "mob/MobDeviceTable.h"
#include "safety/SafetyMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const corvane::ListFileText file = corvane::listFileFromBytes(bytes);
    static corvane::MobDeviceTable mob;
    static corvane::MobDeviceTable back;
    static corvane::FriendList friends;
    static corvane::FriendList friendsBack;
    static corvane::SafetyInbox inbox;
    mob.load(file);
    const std::string mobText = mob.fileText();
    friends.load(file);
    const std::string friendText = friends.fileText();
    std::istringstream events{std::string(bytes)};
    inbox.load(events);
    std::size_t n = mobText.size() + friendText.size();
    for (int i = 0; i < inbox.count(); ++i) n += corvane::textOf(inbox.entry(i).text).size();
    // What the program writes reads back to the same table.
    back.load(corvane::listFileFromBytes(mobText));
    if (back.fileText() != mobText) __builtin_trap();
    friendsBack.load(corvane::listFileFromBytes(friendText));
    if (friendsBack.fileText() != friendText) __builtin_trap();
    return n > (1U << 30) ? 1 : 0;
}
