/*
 * Implements the block buffer shared by the decoders and picks the decoder for a lesson type.
 * NextByte serves bytes from block_ and calls NextBlock when the block runs out. NextBlock and
 * StepBack keep blockStart_ plus blockPos_ equal to the decoding position, which the destructor
 * writes back to the file.
 */
#include "lesson/jpninputstream.h"

#include "lesson/big5inputstream.h"
#include "lesson/eucinputstream.h"
#include "lesson/euckinputstream.h"
#include "lesson/gbinputstream.h"
#include "lesson/jisinputstream.h"
#include "lesson/lessontype.h"

JpnInputStream::~JpnInputStream() {
    // The file has been read ahead by up to a block, so its own position lies past the bytes
    // decoded.
    file_.Seek(Tell());
}

void JpnInputStream::StepBack(int n) {
    const std::int64_t target = Tell() - n;
    if (target < 0) {
        return;  // like a relative seek before the start: the position stays
    }
    // Within the loaded block only the index moves: blockStart_ 0, blockPos_ 10 and n 2 give
    // blockPos_ 8.
    if (target >= blockStart_) {
        blockPos_ = static_cast<std::size_t>(target - blockStart_);
        return;
    }
    // Before the block: an empty block at the target makes the next NextByte load from there.
    blockStart_ = target;
    blockLength_ = 0;
    blockPos_ = 0;
}

int JpnInputStream::NextBlock() {
    blockStart_ = Tell();
    blockPos_ = 0;
    // The seek matters because the file sits at the end of the last block read, not at Tell()
    // after a StepBack; a failed seek counts as the end.
    blockLength_ = file_.Seek(blockStart_) ? file_.Read(block_, kBlockSize) : 0;
    if (blockLength_ == 0) {
        return -1;
    }
    return block_[blockPos_++];
}

std::unique_ptr<JpnInputStream> MakeInputStream(CFile& file, LessonType type) {
    switch (type) {
        case LessonType::kJis:
            return std::make_unique<JISInputStream>(file);
        case LessonType::kBig5:
            return std::make_unique<BIG5InputStream>(file);
        case LessonType::kGb:
            return std::make_unique<GBInputStream>(file);
        case LessonType::kEucKr:
            return std::make_unique<EUCKInputStream>(file);
        default:
            return std::make_unique<EUCInputStream>(file);
    }
}
