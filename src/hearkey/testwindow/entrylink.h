#pragma once
// What the test window and the save sequence read from, and fill into, the entry window:
// its boxes and choice buttons. The entry window installs itself as the source; until
// it does, a plain store stands in (tests, and a test window run on its own).
#include <QString>

namespace hearkey {

enum class EntryBox {
  Text1,   // examinee name
  Text2,   // ID number
  Text3,   // question file
  Text4,   // test minutes
  Text5,   // test number
  Text6,   // class and seat
  Text6A,  // birthday year
  Text6B,  // birthday month
  Text6C,  // birthday day
};

enum class EntryChoice {
  Option1,  // show the question text
  Option2,  // hide the question text
  Option4,  // save to removable disk
  Option5,  // voice speed A
  Option6,  // voice speed B
  Option7,  // formal speed
  Check1,   // copy to the remote folder
  Check2,   // send to the score receiver
};

class EntryFields {
 public:
  virtual ~EntryFields() = default;
  virtual QString text(EntryBox box) const = 0;
  virtual void setText(EntryBox box, const QString& text) = 0;
  virtual bool isChosen(EntryChoice choice) const = 0;
};

// The plain stand-in: every box empty and nothing chosen until set.
class EntryFieldStore : public EntryFields {
 public:
  QString text(EntryBox box) const override { return texts_[static_cast<int>(box)]; }
  void setText(EntryBox box, const QString& t) override { texts_[static_cast<int>(box)] = t; }
  bool isChosen(EntryChoice c) const override { return chosen_[static_cast<int>(c)]; }
  void choose(EntryChoice c, bool on = true) { chosen_[static_cast<int>(c)] = on; }

 private:
  QString texts_[9];
  bool chosen_[8] = {};
};

EntryFields& entryFields();
// The entry window installs itself; nullptr goes back to the stand-in store.
void setEntryFields(EntryFields* fields);
// The stand-in store (tests fill it).
EntryFieldStore& entryFieldStore();

// The question-download window's transfer status and job, as far as the saving window
// touches them: the status is read for the log, and a running transfer is asked to
// finish before the program ends. The download window installs itself; the stand-in
// reports no transfer.
class DownloadLink {
 public:
  virtual ~DownloadLink() = default;
  virtual int netLinkStatus() const = 0;
  // Sets the job to 1 (finish) and shows the window modally; returns when it is done.
  virtual void finishTransfers() = 0;
};
DownloadLink& downloadLink();
void setDownloadLink(DownloadLink* link);

}  // namespace hearkey
