#pragma once
// A radio scripted inside a test, on the fake serial device: it cuts the PC's frames out of
// what is written (with the line speed each went out at) and answers through the device.
// Adjust commands that set values are kept in its image; converter reads (03) are answered
// from a table or a function of that image, at once or late (in the order they were asked,
// as a radio answers), or not at all. It can work on one read at a time, and it can stall.
#include "adjust/Common.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/testing/FakeSerialPort.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace adjusttest {

using namespace adj;

// One frame the PC sent, with the line speed it went out at.
struct SentFrame {
    int baud;
    ByteString bytes; // from its first FE to its FD, preamble run included
};

class ScriptedRadio {
public:
    explicit ScriptedRadio(platform::FakeSerialDevice& device) : device_(device), line_(platform::Timers().Create())
    {
        device_.onWrite = [this](const std::uint8_t* b, int n) { Hear(b, n); };
        line_->SetHandler([this] { Speak(); });
        image.assign(7680, 0);
    }

    static ByteString RadioFrame(int command, const ByteString& body)
    {
        ByteString f = {0xFE, 0xFE, 0xEF, 0xEE, static_cast<std::uint8_t>(command)};
        f.insert(f.end(), body.begin(), body.end());
        f.push_back(0xFD);
        return f;
    }
    static ByteString E1(int model1 = 0x26, int model2 = 0x22, int sub1 = 0x01, int byte35 = 0x02)
    {
        ByteString body = {static_cast<std::uint8_t>(model1), static_cast<std::uint8_t>(model2),
                           static_cast<std::uint8_t>(sub1), 0x00, 52};
        for (int i = 1; i < 52; ++i)
            body.push_back(static_cast<std::uint8_t>(i == 35 ? byte35 : 0x30));
        return RadioFrame(0xE1, body);
    }
    // The image in E4 frames of 16 bytes and the E5 frame; a skipped frame still counts in E5.
    static ByteString ImageFrames(const ByteString& image, int frames, int skipped = -1)
    {
        ByteString out;
        for (int k = 0; k < frames; ++k) {
            if (k == skipped)
                continue;
            const int a = k * 16;
            std::string body = ByteToHex(a >> 8) + ByteToHex(a) + "10";
            int sum = (a >> 8) + (a & 0xFF) + 16;
            for (int i = 0; i < 16; ++i) {
                const int v = image[static_cast<std::size_t>(a + i)];
                body += ByteToHex(v);
                sum += v;
            }
            body += ByteToHex(-sum);
            const ByteString f = RadioFrame(0xE4, ByteString(body.begin(), body.end()));
            out.insert(out.end(), f.begin(), f.end());
        }
        const std::string end = "OvekClone" + ByteToHex(frames);
        const ByteString e5 = RadioFrame(0xE5, ByteString(end.begin(), end.end()));
        out.insert(out.end(), e5.begin(), e5.end());
        return out;
    }
    static ByteString Pattern()
    {
        ByteString image(7680);
        for (std::size_t a = 0; a < image.size(); ++a)
            image[a] = static_cast<std::uint8_t>(a & 0xFF);
        return image;
    }

    // What the radio says; empty functions keep it silent.
    std::function<ByteString()> answerInfo = [] { return E1(); };
    std::function<ByteString()> answerRead = [this] { return ImageFrames(image, 480); };
    std::function<ByteString(const ByteString&)> answerAdjust = [this](const ByteString& frame) {
        return Adjust(frame);
    };
    // Converter values by channel; a channel not in the table is not answered.
    std::map<int, int> converters = {{0, 176},  {3, 173},  {5, 48},   {4, 96},   {11, 110}, {12, 120},
                                     {13, 130}, {14, 140}, {15, 150}, {16, 160}, {17, 170}, {18, 180}};
    std::function<int(int channel, const ByteString& image)> converterHook;
    // How late (ms) the radio answers a converter read it has just heard, or kLost: never. An
    // answer never overtakes one asked for earlier. Created before the program's timers, the
    // radio speaks first in a round of them.
    static constexpr int kLost = -1;
    std::function<int(int channel, const ByteString& image)> converterLateness;
    // Takes a read up only once it has answered the one before, as a processor working one
    // frame at a time does: a read's lateness counts from that answer, not from its arrival.
    bool oneAtATime = false;
    // Two stalls back to back, as a failing hub or adapter gives them: at the converter read it
    // hears as number `read` (from 0, sends again included) the radio stops for firstMs; once it
    // has answered that read it stops again for againMs. What it hears meanwhile is answered,
    // in order, when it goes on. More than one read may be given.
    void StallAt(int read, int firstMs, int againMs) { stalls_[read] = {firstMs, againMs}; }
    int ReadsHeard() const { return readsHeard_; }

    ByteString image;
    std::vector<SentFrame> sent;
    std::vector<std::pair<int, int>> commands; // adjust commands received: (command, value)

private:
    static int AsciiHexValue(std::uint8_t a, std::uint8_t b) { return HexBytesToInt({a, b}); }

    ByteString Adjust(const ByteString& frame)
    {
        // FE FE EE EF E8 26 22 S1 S2 cmd a1 a2 FD
        if (frame.size() < 13)
            return {};
        const int command = frame[9];
        const int value = AsciiHexValue(frame[10], frame[11]);
        commands.push_back({command, value});
        static const std::map<int, int> kAddress = {{0x04, 274}, {0x05, 79},  {0x06, 78},  {0x07, 77}, {0x08, 72},
                                                    {0x09, 73},  {0x0A, 106}, {0x0B, 107}, {0x0C, 68}, {0x0D, 69},
                                                    {0x11, 76},  {0x12, 86},  {0x13, 87}};
        if (const auto it = kAddress.find(command); it != kAddress.end())
            image[static_cast<std::size_t>(it->second)] = static_cast<std::uint8_t>(value);
        if (command >= 0x14 && command < 0x14 + 40)
            image[static_cast<std::size_t>(216 + command - 0x14)] = static_cast<std::uint8_t>(value);
        if (command != 0x03)
            return {};
        int v = -1;
        if (converterHook)
            v = converterHook(value, image);
        if (v < 0) {
            const auto it = converters.find(value);
            if (it == converters.end())
                return {};
            v = it->second;
        }
        const std::string hex = ByteToHex(v);
        const ByteString reply =
            RadioFrame(0xE8, {0x26, 0x22, frame[7], frame[8], 0x03, static_cast<std::uint8_t>(hex[0]),
                              static_cast<std::uint8_t>(hex[1])});
        const int late = converterLateness ? converterLateness(value, image) : 0;
        const int heard = readsHeard_++;
        if (late == kLost)
            return {};
        const std::uint32_t now = platform::GetTickCount();
        const auto stall = stalls_.find(heard);
        if (stall != stalls_.end())
            stalledUntil_ = now + static_cast<std::uint32_t>(stall->second.first);
        const bool stalled = static_cast<std::int32_t>(stalledUntil_ - now) > 0;
        if (late == 0 && queued_.empty() && !stalled)
            return reply;
        const std::uint32_t start = oneAtATime && !queued_.empty() ? std::max(now, queued_.back().due) : now;
        std::uint32_t due = start + static_cast<std::uint32_t>(late);
        if (stalled)
            due = std::max(due, stalledUntil_);
        if (!queued_.empty())
            due = std::max(due, queued_.back().due);
        queued_.push_back({due, reply, stall != stalls_.end() ? stall->second.second : 0});
        line_->Start(1);
        return {};
    }
    // Says the next late answer once its time has come. An answer takes its time on the line, so
    // answers due together come one a round, each read by the program on its own.
    void Speak()
    {
        const std::uint32_t now = platform::GetTickCount();
        if (!queued_.empty() && static_cast<std::int32_t>(now - queued_.front().due) >= 0) {
            device_.Feed(queued_.front().reply);
            if (queued_.front().stallAfterMs > 0) {
                stalledUntil_ = now + static_cast<std::uint32_t>(queued_.front().stallAfterMs);
                for (Late& later : queued_)
                    later.due = std::max(later.due, stalledUntil_);
            }
            queued_.pop_front();
        }
        if (queued_.empty())
            line_->Stop();
    }

    void Hear(const std::uint8_t* bytes, int n)
    {
        const int baud = device_.opens.empty() ? 0 : device_.opens.back().settings.baud;
        if (n > 0 && std::all_of(bytes, bytes + n, [](std::uint8_t b) { return b == 0xFE; })) {
            sent.push_back({baud, ByteString(bytes, bytes + n)});
            return;
        }
        for (int i = 0; i < n; ++i) {
            pending_.push_back(bytes[i]);
            if (bytes[i] != 0xFD)
                continue;
            sent.push_back({baud, pending_});
            const ByteString frame = pending_;
            pending_.clear();
            React(frame);
        }
    }
    void React(const ByteString& frame)
    {
        const auto head = std::find_if(frame.begin(), frame.end(), [](std::uint8_t b) { return b != 0xFE; });
        if (frame.end() - head < 3)
            return;
        const ByteString normalized = [&] {
            ByteString f = {0xFE, 0xFE};
            f.insert(f.end(), head, frame.end());
            return f;
        }();
        const std::uint8_t command = normalized[4];
        ByteString reply;
        if (command == 0xE0 && answerInfo)
            reply = answerInfo();
        if (command == 0xE2 && answerRead)
            reply = answerRead();
        if (command == 0xE8 && answerAdjust)
            reply = answerAdjust(normalized);
        if (!reply.empty())
            device_.Feed(reply);
    }

    struct Late {
        std::uint32_t due;
        ByteString reply;
        int stallAfterMs; // the radio stops again for so long once this is said
    };

    platform::FakeSerialDevice& device_;
    ByteString pending_;
    std::deque<Late> queued_;
    int readsHeard_ = 0;
    std::map<int, std::pair<int, int>> stalls_; // heard read -> first stop, stop again
    std::uint32_t stalledUntil_ = 0;
    std::unique_ptr<platform::Timer> line_;
};

} // namespace adjusttest
