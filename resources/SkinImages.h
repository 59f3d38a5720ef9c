#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <future>

class TfrmMain;

// Skin pictures: every picture exists at normal resolution (name.png) and at double
// resolution (name@2x.png). Above 96 pixels per inch each double-resolution picture is
// fitted to its control's size, written to the per-run temporary folder and loaded from
// there; a missing or broken double-resolution file keeps that one picture at normal size.

// Replaces picture with the copy of fileName fitted to width x height; leaves it as it is
// when no fitted copy can be made.
void LoadFittedPicture(QPixmap &picture, int width, int height, const QString &fileName);

// Writes a copy of fileName scaled, aspect kept, to fill width x height in one direction,
// as a file of the same name in the per-run temporary folder, and returns that path.
// A missing file gives fileName back unchanged; without a run folder nothing is written
// and the result is empty.
QString FitImageFileToSize(const QString &fileName, int width, int height);

// Scales w x h, aspect kept, so that it fills maxW x maxH in one direction and fits in
// the other; a zero side leaves both as they are. Fractions are dropped.
void FitSizeKeepAspect(int maxW, int maxH, int &w, int &h);

// Index of the image writer for a MIME type (compared exactly; the last match counts) in
// Qt's list of writers, with that writer's format name in format; -1 when there is none.
int GetImageEncoderByMime(const QString &mimeType, QByteArray *format);

// The extension of a file name without its dot, upper-cased ("PNG"); empty without one.
// Both '/' and '\' end a folder name.
QString GetFileExtNoDot(const QString &fileName);

// Starts decoding the window background, for the screen's current scale, on a worker
// thread: it takes about as long as creating all the window's controls, which the window
// does meanwhile.
std::future<QImage> StartDecodingLayoutBackground();

// Puts the artwork stored with the layout on the window: the background picture (waiting
// for its decoding if need be) and every glyph's not-selected picture (the templates get
// their own pictures).
void ApplyLayoutArtwork(TfrmMain &form, std::future<QImage> background);
