// How the compressed picture controls (TCmprsBtn, TCompressedImage, through
// TStoredCompressed) store their bitmap: as the value CompressedData instead
// of ordinary picture data.
//
// Loading: the compressed bytes are held from the moment the value is read
// until all properties are read, then decoded into the picture's bitmap (so
// they override picture data of the same stream) and released.
// Storing: a picture whose graphic is exactly a TBitmap is compressed into
// the value and left out of the ordinary picture data, then restored; any
// other graphic is stored as ordinary picture data; no picture, neither.
#pragma once

#include <memory>

class TFiler;
class TImage;
class TMemoryStream;
class TReader;
class TWriter;

// Defines CompressedData: read into `held`, written from it, stored when it
// holds a stream.
void DefineCompressedData(TFiler& filer, std::unique_ptr<TMemoryStream>& held);

// ReadState of a compressed picture control. Errors of reading or decoding
// pass to the caller; `held` then keeps its stream until the next state
// change or the control's end.
void ReadCompressedState(TImage& control, TReader& reader, std::unique_ptr<TMemoryStream>& held);

// WriteState of a compressed picture control. An empty TBitmap cannot be
// compressed: EReadError before anything changes. The picture is the same
// afterwards, also when writing fails after it was compressed.
void WriteCompressedState(TImage& control, TWriter& writer, std::unique_ptr<TMemoryStream>& held);
