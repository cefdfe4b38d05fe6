// The numbers of the messages the installer takes from the add-on's catalogue
// (texte/trivelo_extension.msg): message n is the n-th text of the user's language, read with
// message() from messages.h. The numbers in between are not shown by any build.
#pragma once

#include <cstdint>

namespace trivelo {

// Window title; the add-on's title follows it after a space.
inline constexpr uint32_t kMessageWindowTitle = 1;
// Left button of both screens ("back" on the done screen).
inline constexpr uint32_t kMessageBackButton = 2;
// Right button of the choose-folder screen: starts the installation.
inline constexpr uint32_t kMessageInstallButton = 3;
// Explanation of the choose-folder screen, first line (MorphOS and AmigaOS 4 show this one only).
inline constexpr uint32_t kMessageExplanation1 = 4;
// Explanation of the choose-folder screen, second line (Windows).
inline constexpr uint32_t kMessageExplanation2 = 5;
// Explanation of the choose-folder screen, third line (Windows).
inline constexpr uint32_t kMessageExplanation3 = 6;
// Label in front of the path field.
inline constexpr uint32_t kMessagePathLabel = 7;
// Frame title of the choose-folder screen.
inline constexpr uint32_t kMessageChooseFolderFrame = 8;
// Frame title of the done screen on MorphOS and AmigaOS 4.
inline constexpr uint32_t kMessageDoneFrameAmiga = 10;
// Text of the done screen: the add-on is installed.
inline constexpr uint32_t kMessageDoneText = 11;
// Right button of the done screen: ends the program.
inline constexpr uint32_t kMessageQuitButton = 12;
// Title of the folder requester.
inline constexpr uint32_t kMessageBrowseTitle = 13;
// Body of the message box when the folder does not hold the game or its roster is unreadable.
inline constexpr uint32_t kMessageFolderRefused = 14;
// Title of every message box the installer shows.
inline constexpr uint32_t kMessageBoxTitle = 15;
// Body of the message box when the game is running, on MorphOS.
inline constexpr uint32_t kMessageGameRunningMorphOS = 17;
// Body of the message box when the game is running, on Windows and AmigaOS 4.
inline constexpr uint32_t kMessageGameRunning = 23;
// Frame title of the done screen on Windows.
inline constexpr uint32_t kMessageDoneFrameWindows = 37;

// Every message one of the three builds shows.
inline constexpr uint32_t kUsedMessages[] = {
    kMessageWindowTitle, kMessageBackButton, kMessageInstallButton, kMessageExplanation1,
    kMessageExplanation2, kMessageExplanation3, kMessagePathLabel, kMessageChooseFolderFrame,
    kMessageDoneFrameAmiga, kMessageDoneText, kMessageQuitButton, kMessageBrowseTitle, kMessageFolderRefused,
    kMessageBoxTitle, kMessageGameRunningMorphOS, kMessageGameRunning, kMessageDoneFrameWindows,
};

}  // namespace trivelo
