// The rich-text control's image library. Its presence is what start-up
// checks; it tells which image formats formatted text can carry.
#include <QImageReader>
#include <QStringList>

extern "C" __attribute__((visibility("default"))) int ImageFormatCount() {
    return int(QImageReader::supportedImageFormats().size());
}
