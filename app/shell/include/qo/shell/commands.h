#pragma once
// Command identifiers of the main frame's menu, tool bars and accelerators. The numbers are
// the program's command ids; handlers are registered by number (CMainFrame::SetCommandHandler).
namespace qo::shell::cmd {

// File menu
inline constexpr int kNewConfiguration = 32791;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kSetSavePath = 32799;
inline constexpr int kReportFolder = 32798;
inline constexpr int kAppExit = 57665;
// View menu
inline constexpr int kModuleInformation = 32787;
inline constexpr int kDutInformation = 32800;
// Language menu
inline constexpr int kLanguageChinese = 32793;
inline constexpr int kLanguageEnglish = 32792;
// Help menu
inline constexpr int kAppAbout = 57664;
inline constexpr int kSystemRequirements = 32795;
inline constexpr int kWebSite = 32784;
// Main tool bar (besides Open and Save)
inline constexpr int kReconnect = 32786;
inline constexpr int kPortConfig = 32776;
inline constexpr int kTestConfig = 32777;
inline constexpr int kReport = 32774;
// Run tool bar
inline constexpr int kRun = 32778;
inline constexpr int kStop = 32779;
// Picture and indicator tool bars
inline constexpr int kPictureButton = 32775;
inline constexpr int kIndicator = 32794;
// Accelerators (no menu entry)
inline constexpr int kAccelDebugConsole = 32850;
inline constexpr int kAccelSendPause = 32851;
inline constexpr int kAccelPassMedia = 32852;
inline constexpr int kAccelFactoryTest = 32853;

}  // namespace qo::shell::cmd
