// Fuzz target: one input read as AIS_MOB_List.csv, buddy.csv and AlarmList.txt, then written back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "alarms/FriendList.h"
#include "mob/MobDeviceTable.h"
#include "safety/SafetyMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("corvane-list-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "input.csv";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    corvane::MobDeviceTable mob;
    mob.load(file);
    const std::string mobText = mob.fileText();
    corvane::FriendList friends;
    friends.load(file);
    const std::string friendText = friends.fileText();
    corvane::SafetyInbox inbox;
    inbox.load(file);
    std::size_t n = mobText.size() + friendText.size();
    for (int i = 0; i < inbox.count(); ++i) n += corvane::textOf(inbox.entry(i).text).size();
    // What the program writes reads back to the same table.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << mobText;
    corvane::MobDeviceTable back;
    back.load(file);
    if (back.fileText() != mobText) __builtin_trap();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << friendText;
    corvane::FriendList friendsBack;
    friendsBack.load(file);
    if (friendsBack.fileText() != friendText) __builtin_trap();
    return n > (1U << 30) ? 1 : 0;
}
