#!/usr/bin/env python3
"""Writes the two initial images of Klonra: editor/data/Z640Lmr.kcl and editor/data/Z640Pmr.kcl.

This script made the committed files; run it by hand after a change here and commit its output
with it (the build never runs it):

    python3 scripts/make-initial-images.py [output folder]   # default: editor/data

An initial image is what a factory-fresh OV-Z640 holds, one per model type (LMR, PMR). Klonra
starts every new document from it and takes from it every byte the image preparation restores
before a save or a write, so its contents are the defaults of the radio:

- the identity bytes (model 26 22 01, layout version 6, the maker signature "OvekZ640" and the
  2 at byte 264) and the data level 6 at byte 5941;
- 128 empty memory channels: blank names, both frequencies 0 (not in use), both tones off,
  high power, time-out timer on, narrow, scrambler code 1; this entry is also the template of
  every new channel;
- the bank table without banks: all 128 channels in bank 0 (the layout the program itself
  makes when bank mode is switched off), bank names "BANK 1" to "BANK 8";
- empty tables: scan lists, DTMF entries, tone pairs (off), codes with blank names and no
  digits; the PMR image holds the CCIR tone set as its user tones;
- timers and levels at moderate values, passwords 0000 and 000000 and off; no key functions;
- the adjust area (bytes 0..255) at mid-scale levels and zero slants;
- every byte without a meaning of its own, and the program-block area from 5957, is 0x00.

Both files are deterministic: running the script twice writes the same bytes.
"""

import os
import sys

IMAGE_SIZE = 8192
CLONE_LAST = 7679  # the clone files cover 0..7679
BYTES_PER_LINE = 16
MODEL_CODE = 0x2622
EXTRA_CODE = 0x0000
MAP_REV = 2
SIGNATURE = b"OvekZ640"

LMR, PMR = 0, 1

CHANNELS_AT, CHANNEL_SIZE, CHANNEL_COUNT = 1210, 32, 128
SCAN_LISTS_AT, SCAN_LIST_SIZE, SCAN_LIST_COUNT = 740, 26, 10
DTMF_AT, DTMF_SIZE, DTMF_COUNT = 1000, 21, 8
TONE_PAIRS_AT, TONE_PAIR_COUNT = 704, 9
TX_CODES_AT, TX_CODE_SIZE, TX_CODE_COUNT = 5306, 14, 32
CODES_AT, CODE_SIZE, CODE_COUNT = 5754, 17, 11  # receive codes (PMR) or 2-tone codes (LMR)
BANK_COUNTS_AT, BANK_NAMES_AT, BANK_COUNT = 400, 640, 8

BLANK_NAME = b" " * 8
TONE_OFF = bytes([0x80, 0x00])  # bit 7 of the first byte set: off; tone number 0
NO_DIGITS = bytes([0xFF] * 4)   # a 5-tone code ends at the first 0xF nibble: no digits

# The CCIR 5-tone set for the digits 0..9 and A..E, in hertz.
CCIR_TONES = [1981, 1124, 1197, 1275, 1358, 1446, 1540, 1640, 1747, 1860,
              2400, 930, 2247, 991, 2110]


class Image:
    def __init__(self):
        self.bytes = bytearray(IMAGE_SIZE)

    def put(self, addr, data):
        assert 0 <= addr and addr + len(data) <= IMAGE_SIZE, addr
        self.bytes[addr:addr + len(data)] = data

    def byte(self, addr, value):
        self.put(addr, bytes([value]))

    def word(self, addr, value):  # big-endian 16-bit
        self.put(addr, value.to_bytes(2, "big"))

    def long(self, addr, value, signed=False):  # big-endian 32-bit
        self.put(addr, value.to_bytes(4, "big", signed=signed))

    def bit(self, addr, bit, on):
        if on:
            self.bytes[addr] |= 1 << bit
        else:
            self.bytes[addr] &= ~(1 << bit) & 0xFF


def text(s, n=8):
    raw = s.encode("ascii")
    assert len(raw) <= n
    return raw + b" " * (n - len(raw))


def adjust_area(img):
    """Bytes 0..255 below the signature: identity, maker settings and the factory adjustments
    (levels at mid-scale, slants and temperature corrections at zero)."""
    img.put(0, bytes([0x26, 0x22, 0x01]))  # model identification
    img.byte(3, 6)                           # layout version
    # Bytes 4..10 carry no meaning the program uses; bytes 8..10 are restored from here before
    # every save and write, so they stay 0 like the rest.
    img.byte(11, 0x00)       # maker flags: grid check on, no set-mode access rows, normal polarity
    img.long(16, 21700000, signed=True)  # first IF, hertz (a multiple of 25 kHz)
    img.long(20, 12800000)   # PLL reference, hertz
    img.byte(24, 20)         # squelch signal detect, ms
    img.byte(25, 20)         # squelch noise detect, ms
    img.byte(26, 100)        # squelch delay reset, ms
    img.byte(27, 10)         # PLL fast lock on transmit, ms
    img.byte(28, 10)         # PLL fast lock on receive, ms
    img.byte(29, 20)         # mute on transmit, ms
    img.byte(30, 20)         # mute on receive, ms
    img.put(32, bytes([8, 12, 4]))  # CTCSS decoder attack, release, power save
    img.byte(35, 5)          # DTCS decode (shown as 16)
    for a in range(49, 64):  # modulation, tone and power slants over the band: none
        img.byte(a, 0)
    for a in (64, 65, 66, 75):  # temperature slants: none
        img.byte(a, 0)
    img.put(68, bytes([0, 0]))  # band-pass filter offsets
    img.put(72, bytes([128, 128]))  # modulation wide, narrow
    img.byte(76, 128)        # CTCSS/DTCS level
    img.put(77, bytes([96, 128, 176]))  # power low 1, low 2, high
    img.put(80, bytes([128] * 6))  # tone and modulation corrections
    img.put(86, bytes([64, 112]))  # RSSI S1, S3
    img.word(92, 4000)       # base frequency, 100 kHz units: 400 MHz
    for a in range(96, 101):  # balance slants: none
        img.byte(a, 0)
    img.put(101, bytes([64, 192, 128]))  # AGC start, end, slant
    img.put(104, bytes([128] * 4))  # balance corrections wide, narrow; balance wide, narrow
    # 108..116: the program hook, cleared (written only with the program blocks).
    for k in range(20):      # reference oscillator: slant 0, initial mid-scale per area
        img.byte(216 + 2 * k, 0)
        img.byte(217 + 2 * k, 128)


def common_settings(img, model):
    img.put(256, SIGNATURE)
    img.byte(264, 2)
    img.byte(273, 0x80 | 5)  # beep on, level 5
    img.byte(274, 128)       # squelch level
    img.byte(275, 16)        # minimum AF level
    img.byte(276, 2)         # microphone gain
    # 277..283: start channel, scan list and DTMF entry: the first of each (0).
    img.byte(286, 0x01)      # backlight 1, audio filter off, dimmer off
    # 288..295: each bank's start position: its first channel (0).
    # 304..308: user password 0000, dealer passcode 000000 (packed digits, 0).
    img.byte(309, 0x00)      # scrambler: type 0, group code 0, tone start 0, sync capture 0
    img.word(314, 10000)     # low beep: 1000 (shown), stored times 10
    img.word(316, 20000)     # high beep: 2000
    img.byte(320, 0xF0)      # the user's set mode offers backlight, beep, squelch and AF level
    img.byte(326, 0x00)      # bank flags
    # No channel carries the A, B or E attribute yet: the three bytes name no channel.
    img.put(328, bytes([0xFF, 0xFF, 0xFF]))
    img.byte(331, 0xF8)      # 5-tone display digits 1..5
    img.byte(332, 0xF8)      # 5-tone compare digits 1..5
    img.byte(333, 0x0A)      # special tones: group A, repeat E, link 2 none
    img.byte(334, 0x0E)
    img.byte(335, 0x0F)
    img.byte(337, 0x10 if model == PMR else 0x00)  # model type in bit 4; DTCS not inverted
    img.byte(338, 0x01)      # E attribute off, burst type 0, AF filter off; bit 0: a key has no function
    img.byte(339, 0x18)      # set-mode access, time-out beep on
    img.byte(340, 0x40)      # no opening text; bit 6: the foot switch has functions (none)
    img.byte(341, 0x00)      # power-on password off
    img.byte(342, 0x00)      # no high/low key functions
    img.byte(343, 0x00)      # hang actions off, external PTT select 0
    img.byte(344, 100)       # scan timer fast, ms
    img.byte(345, 50)        # scan timer slow, 1/100 s
    img.byte(346, 20)        # reverse burst, 1/100 s
    img.put(347, bytes([50, 50, 50, 50]))  # 5-tone link R, 1, 2 and A timers, 1/100 s
    img.byte(351, 100)       # 5-tone long tone, 1/100 s
    img.byte(352, 0)         # 5-tone lead-out delay
    img.put(353, bytes([10, 30, 10]))  # DTMF tone, first digit, mark, 1/100 s
    img.byte(356, 30)        # 2-tone group timer, 1/10 s
    img.byte(357, 50)        # scan stop, 1/10 s
    img.byte(358, 20)        # scan resume, 1/10 s
    img.byte(359, 10)        # ID decode, 1/10 s
    img.byte(360, 10)        # Abc decode, 1/10 s
    img.put(361, bytes([10, 30, 1]))  # emergency switch on, off (1/10 s), start repeat
    img.byte(364, 60)        # time-out timer, s
    img.byte(365, 0)         # time-out penalty off
    img.byte(366, 0)         # lockout penalty off
    img.byte(367, 0)         # beep repeat
    img.put(368, bytes([10, 10]))  # auto reset A, B, s
    img.byte(370, 10)        # inactive timer, s
    img.byte(371, 5)         # auto transmit, s
    img.byte(372, 5)         # external output, s
    img.byte(373, 0)         # receive external output delay off
    img.byte(374, 0)         # external PTT delay off
    # 376..389: the key functions (382 and 389 those of the external PTT or foot switch),
    # all the code 0x20 that every key list names as no function.
    img.put(376, bytes([0x20] * 14))
    img.word(634, 3072)      # user CTCSS divider: 100.0 Hz


def bank_table(img):
    img.word(BANK_COUNTS_AT, CHANNEL_COUNT)  # one list of all channels, as without banks
    for b in range(1, BANK_COUNT):
        img.word(BANK_COUNTS_AT + 2 * b, 0)
    for b in range(BANK_COUNT):
        img.put(BANK_NAMES_AT + 8 * b, text("BANK %d" % (b + 1)))


def tables(img, model):
    img.put(448, b" " * 32)  # clone comment
    # 480..511: custom-edit character patterns, empty (0).
    if model == PMR:
        for i, hz in enumerate(CCIR_TONES):  # user tones, tenths of a hertz
            f = hz * 10
            img.word(512 + 2 * i, f)
            img.word(542 + 4 * i, max(4000, round(f * 0.97)))
            img.word(544 + 4 * i, min(30000, round(f * 1.03)))
    # LMR keeps 2-tone decode windows in 512..601: no codes, all 0. The tone timing bytes
    # 602..633 stay 0 in both.
    for i in range(TONE_PAIR_COUNT):
        img.put(TONE_PAIRS_AT + 4 * i, TONE_OFF + TONE_OFF)
    for k in range(SCAN_LIST_COUNT):
        e = SCAN_LISTS_AT + SCAN_LIST_SIZE * k
        img.put(e, BLANK_NAME)  # no members, scan mode 0, no display text
    for k in range(DTMF_COUNT):
        e = DTMF_AT + DTMF_SIZE * k
        img.put(e, BLANK_NAME)  # no digits
    # 1168..1209: 0.


def channels(img):
    entry = bytearray(CHANNEL_SIZE)
    entry[0:8] = BLANK_NAME
    # 8..15: receive and transmit frequency 0, not inhibited: not in use.
    entry[16:18] = TONE_OFF
    entry[18:20] = TONE_OFF
    entry[20] = 0x13         # high power (bits 1-0), no lockout, time-out timer on
    entry[23] = 0x80         # narrow; no compander, no scrambler
    entry[25] = 1            # scrambler code 1 (1..255)
    # 21, 22, 24, 26..31: no mute, log, monitor, call or codes (0).
    for ch in range(CHANNEL_COUNT):
        img.put(CHANNELS_AT + CHANNEL_SIZE * ch, bytes(entry))


def code_tables(img, model):
    for k in range(TX_CODE_COUNT):
        e = TX_CODES_AT + TX_CODE_SIZE * k
        if model == PMR:
            # 5-tone transmit code: no digits, no input digits, not selectable (bit 4 of
            # byte 13 holds the select switch inverted).
            img.put(e, BLANK_NAME + NO_DIGITS + bytes([0x00, 0x10]))
    for k in range(CODE_COUNT):
        e = CODES_AT + CODE_SIZE * k
        if model == PMR:
            img.put(e, NO_DIGITS + BLANK_NAME)  # 5-tone receive code: no digits, flags 0
        else:
            img.put(e + 4, BLANK_NAME)          # 2-tone code: group call 0, flags 0
    if model == LMR:
        # 2-tone codes 1..10 keep their tone frequencies (0) and their code type in the
        # transmit-code entry before them; byte 12 holds the entry's number in both nibbles
        # for a code of two tones.
        for k in range(10):
            img.put(TX_CODES_AT + TX_CODE_SIZE * k, BLANK_NAME)
            img.byte(TX_CODES_AT + TX_CODE_SIZE * k + 12, k * 16 + k)


def tail(img):
    img.byte(5941, 6)        # data level written by this program
    img.put(5949, BLANK_NAME)  # no opening text
    # 5957 on: the program-block area, empty (0); the blocks are written only into a radio.


def initial_image(model):
    img = Image()
    adjust_area(img)
    common_settings(img, model)
    bank_table(img)
    tables(img, model)
    channels(img)
    code_tables(img, model)
    tail(img)
    return img.bytes


def clone_file(image, comment):
    lines = ["%04X%04X" % (MODEL_CODE, EXTRA_CODE), "#Comment=" + comment, "#MapRev=%d" % MAP_REV]
    for a in range(0, CLONE_LAST + 1, BYTES_PER_LINE):
        piece = image[a:min(a + BYTES_PER_LINE, CLONE_LAST + 1)]
        lines.append("%04X%02X" % (a, len(piece)) + piece.hex().upper())
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "editor", "data")
    os.makedirs(out, exist_ok=True)
    for model, name, comment in ((LMR, "Z640Lmr.kcl", "Initial image LMR"),
                                 (PMR, "Z640Pmr.kcl", "Initial image PMR")):
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(clone_file(initial_image(model), comment))
        print(path)


if __name__ == "__main__":
    main()
