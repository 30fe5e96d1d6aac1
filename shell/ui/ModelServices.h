#pragma once
// What the model, the blocks and their dialogs read from the program rather than from the
// system they belong to: the canvas texts are measured on (annotations size themselves on it),
// the block-symbol libraries of the screen and of printing, and the system file's name and
// project information that the annotation dialog inserts. The main window makes one for its
// form at start-up and keeps it for its life; whatever it set is taken back when it goes.
#include <QImage>

#include <memory>

#include "model/ui/DialogServices.h"

namespace velix {
class TMainForm;
class TBitmapLibrary;
}  // namespace velix

namespace velix::ui {

class TQtCanvas;

class TModelServices {
 public:
  // `programDir` holds the symbol libraries KXBBIT and KXPBIT; a missing one leaves its symbols
  // empty without a word.
  TModelServices(TMainForm& form, const std::string& programDir);
  ~TModelServices();
  TModelServices(const TModelServices&) = delete;
  TModelServices& operator=(const TModelServices&) = delete;

 private:
  TMainForm& form_;
  QImage measureImage_;
  std::unique_ptr<TQtCanvas> measureCanvas_;
  std::unique_ptr<TBitmapLibrary> screenSymbols_, printSymbols_;
  TBlockDialogServices outerDialogServices_;
};

}  // namespace velix::ui
