/*
 * Holds the English source texts of the pages and turns them into the language in force when they
 * are shown. The constants and tables are lookup keys, marked for extraction but not translated
 * where they are defined. Text looks up a single key, and TextByLines splits a message and sends
 * each line through Text. A key must match the text passed at run time character for character, or
 * the English text appears.
 */
#pragma once
// The texts of the test configuration pages that the string table does not hold. Each is
// translated in the context "TestConfigPage"; the list keeps them in reach of lupdate, the
// logic's own messages (pairing, parameter rules) included.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <string>

namespace qo::testconfig {

// Must equal the context literal in each QT_TRANSLATE_NOOP here. The literal is repeated there
// because lupdate reads the source and does not resolve constants. If the two differ, lookups miss
// and the source text is returned.
inline constexpr char kTextContext[] = "TestConfigPage";

// The macro yields the plain English literal, so each of these constants has to go through Text()
// at the point of use. Translating here would be too early, as static data is set up before a
// translator is installed.
inline constexpr const char* kSourcePorts = QT_TRANSLATE_NOOP("TestConfigPage", "Source Ports");
inline constexpr const char* kSelectAll = QT_TRANSLATE_NOOP("TestConfigPage", "Select all");
inline constexpr const char* kSelectNone = QT_TRANSLATE_NOOP("TestConfigPage", "Select none");
inline constexpr const char* kAllRows = QT_TRANSLATE_NOOP("TestConfigPage", "All");
inline constexpr const char* kEditCellMenu = QT_TRANSLATE_NOOP("TestConfigPage", "Edit");
inline constexpr const char* kRowCountLabel = QT_TRANSLATE_NOOP("TestConfigPage", "number of different packet size");
// Qt's file dialogs split filters at ";;" and take the patterns from the parentheses, so a
// translation must keep both intact.
inline constexpr const char* kConfigFileFilter =
    QT_TRANSLATE_NOOP("TestConfigPage", "QoApps-2544-Kd Configuration Files (*.xml);;All Files (*.*)");

// These repeat literals defined with the logic, such as kEnterPositiveInteger and kJumboNotice in
// parameter_rules.h. A change of wording, spelling or spacing there must be made here too, and in
// the catalogues. Translations of the grid hints must keep %1 and %2, which
// CPacketCustomGrid::HintText replaces after the lookup.
inline constexpr const char* kLogicTexts[] = {
    QT_TRANSLATE_NOOP("TestConfigPage", "Enter a positive integer."),
    QT_TRANSLATE_NOOP("TestConfigPage", "Enter a number."),
    QT_TRANSLATE_NOOP("TestConfigPage", "1 ~ 300000"),
    QT_TRANSLATE_NOOP("TestConfigPage", "1 ~ 100"),
    QT_TRANSLATE_NOOP("TestConfigPage", "0.01 ~ 100"),
    QT_TRANSLATE_NOOP("TestConfigPage", ">= 0"),
    QT_TRANSLATE_NOOP("TestConfigPage", "60 ~ 16100 (IPv6: Min. from 80)"),
    QT_TRANSLATE_NOOP("TestConfigPage", "1 ~ 10"),
    QT_TRANSLATE_NOOP("TestConfigPage", "0.5 ~ 30"),
    QT_TRANSLATE_NOOP("TestConfigPage", "0 ~ 30"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Notice : Kd-2xx series will not Support Jumbo frame larger than 2032"),
    QT_TRANSLATE_NOOP("TestConfigPage", "The Source Port should be selected first"),
    QT_TRANSLATE_NOOP("TestConfigPage", "The Destination Port should be selected first"),
    QT_TRANSLATE_NOOP("TestConfigPage", "No Available Ports has been selected"),
    QT_TRANSLATE_NOOP("TestConfigPage", "In Many to One Test, The limitation of Source ports are less than 32 ports"),
    QT_TRANSLATE_NOOP("TestConfigPage", "At least two Ports nedded to make a rotate combination"),
    QT_TRANSLATE_NOOP("TestConfigPage", "No Group has been selected to cancel"),
    // The custom frame-size grid's hints (custom_sizes.h).
    QT_TRANSLATE_NOOP("TestConfigPage", "frame size ( %1 ~ %2 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "init. rate ( %1 ~ %2 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "init. rate ( %1 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "min. rate ( %1 ~ %2 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "min. rate ( %1 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "step rate ( %1 ~ %2 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "step rate ( %1 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "max. rate ( %1 ~ %2 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "max. rate ( %1 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "resolution ( %1 ~ %2 )"),
    QT_TRANSLATE_NOOP("TestConfigPage", "accept loss"),
};

// The configuration loader's messages, translated line by line.
inline constexpr const char* kLoaderTexts[] = {
    QT_TRANSLATE_NOOP("TestConfigPage",
                      "This Configuration File is not belong to QoApps-2544-Kd, Please select the correct file or "
                      "Create New Testing Configuration."),
    QT_TRANSLATE_NOOP("TestConfigPage", "No any Test Port Pair exist in this configuration file!"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Please Open another Configuration file or Create New Testing Configuration"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Avaliable ports are not enough !"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Avaliable 1G-Cooper ports are not enough !"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Avaliable 1G-Fiber ports are not enough !"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Avaliable 100M-Cooper ports are not enough !"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Avaliable 100M-Fiber ports are not enough !"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Avaliable 100M-Fiber(POF) ports are not enough !"),
    QT_TRANSLATE_NOOP("TestConfigPage", "Available Vz-Kd667(Vz-Kd667-5) on the Chassis are not enough."),
    QT_TRANSLATE_NOOP("TestConfigPage", "Available Vz-Kd617 on the Chassis are not enough."),
    QT_TRANSLATE_NOOP("TestConfigPage", "Available Vz-Kd497 on the Chassis are not enough."),
    QT_TRANSLATE_NOOP("TestConfigPage", "Available Vz-Kd665 on the Chassis are not enough."),
};

// The text in the language in force.
inline QString Text(const char* source) { return QCoreApplication::translate(kTextContext, source); }

// A message of several lines, each translated on its own (lines without a translation stay).
inline QString TextByLines(const std::string& message) {
  // Splitting keeps empty parts, so "A\n\nB" gives "A", "" and "B", and the join below restores
  // the blank line. A message can thus combine several table entries without needing an entry for
  // each combination.
  QStringList lines = QString::fromStdString(message).split('\n');
  for (QString& line : lines) {
    // Blank lines have nothing to look up. translate expects UTF-8, and the temporary byte array
    // lives until the whole statement ends, so its pointer stays valid during the call.
    if (!line.isEmpty()) line = Text(line.toUtf8().constData());
  }
  return lines.join('\n');
}

}  // namespace qo::testconfig
