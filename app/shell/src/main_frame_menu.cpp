/*
 * Holds the main window's menu bar as constant tables, one array of command ids and captions per
 * menu, gathered in menu bar order in kMenu, which MainFrameMenu hands out as a span.
 * QT_TRANSLATE_NOOP only marks a caption for the translation tools, so the code that builds the
 * menus has to look it up in the CMainFrame context.
 */
#include "qo/shell/main_frame_menu.h"

#include <QtGlobal>

#include "qo/shell/commands.h"

namespace qo::shell {
namespace {

// An entry of id 0 has a null caption and divides groups of commands, so code that walks the table
// must test the caption before using it as text.
constexpr MenuEntry kFile[] = {
    {cmd::kNewConfiguration, QT_TRANSLATE_NOOP("CMainFrame", "New Testing  Configuration...")},
    {cmd::kFileOpen, QT_TRANSLATE_NOOP("CMainFrame", "&Open Exist Configuration File...\tCtrl+O")},
    {cmd::kFileSave, QT_TRANSLATE_NOOP("CMainFrame", "&Save\tCtrl+S")},
    {cmd::kFileSaveAs, QT_TRANSLATE_NOOP("CMainFrame", "Save &As...")},
    {0, nullptr},
    {cmd::kSetSavePath, QT_TRANSLATE_NOOP("CMainFrame", "Set Save Path")},
    {cmd::kReportFolder, QT_TRANSLATE_NOOP("CMainFrame", "Report Folder")},
    {0, nullptr},
    {cmd::kAppExit, QT_TRANSLATE_NOOP("CMainFrame", "E&xit")},
};

constexpr MenuEntry kView[] = {
    {cmd::kModuleInformation, QT_TRANSLATE_NOOP("CMainFrame", "Module Information")},
    {cmd::kDutInformation, QT_TRANSLATE_NOOP("CMainFrame", "DUT Information")},
};

// The language names are written in their own language and never translated.
constexpr MenuEntry kLanguage[] = {
    {cmd::kLanguageChinese, "简体中文"},
    {cmd::kLanguageEnglish, "English"},
};

constexpr MenuEntry kHelp[] = {
    {cmd::kAppAbout, QT_TRANSLATE_NOOP("CMainFrame", "&About QoApps-2544-Kd...")},
    {cmd::kSystemRequirements, QT_TRANSLATE_NOOP("CMainFrame", "System Requirements")},
    {0, nullptr},
    {cmd::kWebSite, QT_TRANSLATE_NOOP("CMainFrame", "Korvane Web")},
};

constexpr MenuDefinition kMenu[] = {
    {QT_TRANSLATE_NOOP("CMainFrame", "&File"), kFile},
    {QT_TRANSLATE_NOOP("CMainFrame", "&View"), kView},
    {QT_TRANSLATE_NOOP("CMainFrame", "&Language"), kLanguage},
    {QT_TRANSLATE_NOOP("CMainFrame", "&Help"), kHelp},
};

}  // namespace

// The span refers to static constant data, so it stays valid for the whole run and nobody has to
// free it.
std::span<const MenuDefinition> MainFrameMenu() { return kMenu; }

}  // namespace qo::shell
