// Driver scripts of what a player often does, for the stories that kill the game or fail its writes.
#pragma once

namespace dotloom::PlayerScripts {

inline constexpr char kLaunch[] = "until scene MenuScene\nuntil shown tab_library\nwait 1\ndismiss\n";
// The backup is turned on in the settings; from then on every start syncs with the cloud folder.
inline constexpr char kTurnBackupOn[] =
    "tap settings_button\nuntil shown settings_window\nwait 1\nwheel 270 600 -30\nwait 1\ntap backup\nwait 1\n"
    "tap settings_window/header/done\nuntil gone settings_window\nwait 5\n";
inline constexpr char kLeavePicture[] = "tap back\nuntil scene MenuScene\nwait 1\n";
// After the last cell: the reward, then from the win window back to the menu.
inline constexpr char kClaimAndLeave[] =
    "until shown claim\ntap claim\nuntil gone meta_coins_winscreen\nwait 1\ntap more_pictures\nuntil scene MenuScene\n"
    "wait 1\n";

}  // namespace dotloom::PlayerScripts
