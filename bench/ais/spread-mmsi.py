#!/usr/bin/env python3
"""A feed like a national network's, made from recorded logs: COPIES copies of the input, copy k
with every station identity (the MMSI, bits 8-37 of the message) moved to one of VARIANTS stand-ins
(copy k uses stand-in k % VARIANTS), so the feed holds tens of thousands of distinct stations and
a table of a few hundred evicts all the time. The MID (first three digits) is kept, so coast
stations, SARTs, MOB devices and EPIRBs stay what they were. Deterministic: the same input gives
the same output. Only the first fragment of a message carries the MMSI; its payload characters 1-6
and its checksum are written again, every other byte of the line stays as it was. A line whose
checksum was wrong is copied unchanged.

Usage: spread-mmsi.py COPIES [VARIANTS, default 16: about 43,000 stations from the recorded logs] < logs > feed"""
import sys


def dearmor(c):
    v = ord(c) - 48
    if v < 0 or v > 71 or 40 <= v <= 47:
        return None
    return v - 8 if v > 39 else v


def armor(v):
    return chr(v + 48 if v < 40 else v + 56)


def checksum(body):
    s = 0
    for c in body:
        s ^= ord(c)
    return s


def standin(mmsi, variant):
    # The last six digits move by a large odd step per variant; the MID stays.
    return mmsi - mmsi % 1000000 + (mmsi % 1000000 + variant * 104729) % 1000000


def respread(line, variant):
    bang = line.find("!")
    star = line.find("*", bang + 1) if bang >= 0 else -1
    if bang < 0 or star < 0 or star + 3 > len(line):
        return line
    body = line[bang + 1:star]
    given = line[star + 1:star + 3]
    if "%02X" % checksum(body) != given:
        return line
    fields = body.split(",")
    if len(fields) < 7 or fields[0][2:] not in ("VDM", "VDO") or fields[2] != "1":
        return line
    payload = fields[5]
    if len(payload) < 7:
        return line
    values = [dearmor(c) for c in payload[:7]]
    if None in values:
        return line
    bits = 0
    for v in values:
        bits = bits << 6 | v  # 42 bits: message bits 0-41
    mmsi = bits >> 4 & ((1 << 30) - 1)
    bits = bits & ~(((1 << 30) - 1) << 4) | standin(mmsi, variant) << 4
    fields[5] = "".join(armor(bits >> (6 * (6 - i)) & 63) for i in range(7)) + payload[7:]
    body = ",".join(fields)
    return line[:bang + 1] + body + "*%02X" % checksum(body) + line[star + 3:]


def main():
    copies = int(sys.argv[1])
    variants = int(sys.argv[2]) if len(sys.argv) > 2 else 16
    lines = sys.stdin.buffer.read().decode("latin-1").splitlines(keepends=True)
    texts = ["".join(respread(line, v) for line in lines).encode("latin-1") for v in range(min(copies, variants))]
    for k in range(copies):
        sys.stdout.buffer.write(texts[k % variants])


main()
