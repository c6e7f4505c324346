#pragma once
// A window whose texts come from the string table or the translations. ReText sets them all
// in the language in force; the window runs it when it is built, and the view runs it for each
// page when the user switches the language.
namespace qo::view {

class LanguageTexts {
 public:
  virtual ~LanguageTexts() = default;
  virtual void ReText() = 0;
};

}  // namespace qo::view
