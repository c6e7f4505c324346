#pragma once
// The program's document: an empty shell. All test data lives in the main view; only the
// modified flag is kept here.
#include <QObject>

namespace qo::shell {

class CQoApps2544KdDoc : public QObject {
  Q_OBJECT

 public:
  explicit CQoApps2544KdDoc(QObject* parent = nullptr) : QObject(parent) {}

  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

 private:
  bool modified_ = false;
};

}  // namespace qo::shell
