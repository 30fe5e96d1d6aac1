#include "shell/ui/ModelServices.h"

#include <QHash>

#include "platform/ui/ImageBitmap.h"
#include "platform/ui/QtCanvas.h"
#include "platform/ui/ResourceLibrary.h"
#include "shell/MainForm.h"

namespace velix::ui {

namespace {

// A block-symbol library: pictures by name, converted once and kept, since every face asks
// for its symbol at every paint.
class TSymbolLibrary : public TBitmapLibrary {
 public:
  bool Load(const QString& name, const QString& folder) { return library_.Load(name, folder); }
  TBitmap Find(std::string_view name) const override {
    const QString key = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper();
    auto found = kept_.constFind(key);
    if (found == kept_.constEnd()) {
      const QImage image = library_.Bitmap(key);
      found = kept_.insert(key, image.isNull() ? TBitmap() : ImageToBitmap(image));
    }
    return *found;
  }

 private:
  TResourceLibrary library_;
  mutable QHash<QString, TBitmap> kept_;
};

std::unique_ptr<TBitmapLibrary> LoadSymbols(const char* name, const std::string& folder) {
  auto library = std::make_unique<TSymbolLibrary>();
  if (!library->Load(QString::fromLatin1(name), QString::fromStdString(folder))) return nullptr;
  return library;
}

}  // namespace

TModelServices::TModelServices(TMainForm& form, const std::string& programDir)
    : form_(form), measureImage_(1, 1, QImage::Format_RGB32), outerDialogServices_(BlockDialogServices()) {
  // An image of the screen's resolution measures texts as the diagram draws them.
  measureCanvas_ = std::make_unique<TQtCanvas>(measureImage_);
  form.Canvas = measureCanvas_.get();
  screenSymbols_ = LoadSymbols("KXBBIT.DLL", programDir);
  printSymbols_ = LoadSymbols("KXPBIT.DLL", programDir);
  form.ScreenBitmapLib = screenSymbols_.get();
  form.PrintBitmapLib = printSymbols_.get();
  TBlockDialogServices& services = BlockDialogServices();
  services.SystemFileName = [&form] { return form.SystemFileName; };
  services.ProjectInfo = [&form] { return form.ProjectInfo; };
  // The tool libraries lie beside the program, unless whoever built this window chose a folder.
  if (services.ToolLibraryFolder.isEmpty()) services.ToolLibraryFolder = QString::fromStdString(programDir);
}

TModelServices::~TModelServices() {
  form_.Canvas = nullptr;
  form_.ScreenBitmapLib = form_.PrintBitmapLib = nullptr;
  BlockDialogServices() = outerDialogServices_;
}

}  // namespace velix::ui
