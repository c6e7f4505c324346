/*
 * Turns the rules' English texts into the texts shown in the current language, and back again. The
 * way back runs the forward lookup over a list of candidates, so the rules can keep working with
 * English texts whatever the grid shows.
 */
#include "ports/qt/media_texts.h"

#include <QCoreApplication>

#include <cstring>

#include "qo/resources/string_table.h"

namespace qo::ports {
namespace {

struct TableTextRow {
  const char* text;
  int id;
};
// Texts of the media grid's cells that the string table holds.
constexpr TableTextRow kTableTexts[] = {
    {"10G", 3168},         {"5G", 3169},         {"2.5G", 3170},       {"1G", 3171},         {"100M", 3172},
    {"10M", 3173},         {"LinkDown", 3174},   {"Full", 3175},       {"Half", 3176},       {"Auto", 3177},
    {"Force", 3178},       {"Force Master", 3179}, {"Force Slave", 3180}, {"Disable", 3245},  {"Enable", 3246},
    {"-1.875 ppm", 3247},  {"-3.75 ppm", 3248},  {"-7.5 ppm", 3249},   {"-15 ppm", 3250},    {"-30 ppm", 3251},
    {"-50 ppm", 3252},     {"-60 ppm", 3253},    {"-120 ppm", 3254},
};

}  // namespace

QString TableText(int id) { return resources::LoadString(id); }

QString ShownText(const std::string& text) {
  if (text.empty()) return {};
  for (const TableTextRow& row : kTableTexts) {
    if (text == row.text) {
      // An empty string-table result falls through to the translation below, so a known text such
      // as "Full" still shows something.
      const QString loaded = TableText(row.id);
      if (!loaded.isEmpty()) return loaded;
    }
  }
  return QCoreApplication::translate("PortSettings", text.c_str());
}

QStringList ShownTexts(const std::vector<std::string>& texts) {
  QStringList shown;
  for (const std::string& text : texts) shown << ShownText(text);
  return shown;
}

// The first candidate wins if two have the same shown form. Callers must treat the empty result as
// no match.
std::string TextOfShown(const QString& shown, const std::vector<std::string>& candidates) {
  for (const std::string& text : candidates) {
    if (ShownText(text) == shown) return text;
  }
  return {};
}

}  // namespace qo::ports
