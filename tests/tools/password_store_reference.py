#!/usr/bin/env python3
"""Stored values of the plug-in password store in modes 0 and 1, computed apart from the program: scrypt
(RFC 7914, with its two PBKDF2 steps over HMAC-SHA3-512 as the store uses it), Blowfish and AES-256
written here from their published definitions (Blowfish's tables from the hexadecimal digits of pi),
HMAC and the hashes from Python's hashlib. The test pins what this prints; it takes about two minutes.

    tests/tools/password_store_reference.py
"""
import base64
import hashlib
import hmac
import struct


def pi_hex_digits(count):
    """The first `count` hexadecimal digits of pi's fraction (Machin's formula in integers)."""
    bits = count * 4 + 64
    one = 1 << bits

    def arctan_inverse(x):
        total, term, n, sign = 0, one // x, 1, 1
        x2 = x * x
        while term:
            total += sign * (term // n)
            term //= x2
            n += 2
            sign = -sign
        return total

    pi = 16 * arctan_inverse(5) - 4 * arctan_inverse(239)
    fraction = pi - (3 << bits)
    return (fraction >> 64) >> 0


class Blowfish:
    def __init__(self, key):
        words = 18 + 4 * 256
        digits = pi_hex_digits(words * 8)
        table = [(digits >> (32 * (words - 1 - i))) & 0xFFFFFFFF for i in range(words)]
        self.p = table[:18]
        self.s = [table[18 + 256 * b:18 + 256 * (b + 1)] for b in range(4)]
        for i in range(18):
            word = 0
            for j in range(4):
                word = (word << 8) | key[(i * 4 + j) % len(key)]
            self.p[i] ^= word
        left = right = 0
        for i in range(0, 18, 2):
            left, right = self.encrypt_words(left, right)
            self.p[i], self.p[i + 1] = left, right
        for b in range(4):
            for i in range(0, 256, 2):
                left, right = self.encrypt_words(left, right)
                self.s[b][i], self.s[b][i + 1] = left, right

    def f(self, x):
        a, b, c, d = x >> 24, (x >> 16) & 0xFF, (x >> 8) & 0xFF, x & 0xFF
        return ((((self.s[0][a] + self.s[1][b]) & 0xFFFFFFFF) ^ self.s[2][c]) + self.s[3][d]) & 0xFFFFFFFF

    def encrypt_words(self, left, right):
        for i in range(16):
            left ^= self.p[i]
            right ^= self.f(left)
            left, right = right, left
        left, right = right, left
        right ^= self.p[16]
        left ^= self.p[17]
        return left, right


def aes_sbox():
    box = [0] * 256
    p = q = 1
    while True:
        p = p ^ ((p << 1) & 0xFF) ^ (0x1B if p & 0x80 else 0)
        q ^= q << 1
        q ^= q << 2
        q ^= q << 4
        q &= 0xFF
        if q & 0x80:
            q ^= 0x09
        rot = lambda v, n: ((v << n) | (v >> (8 - n))) & 0xFF
        box[p] = q ^ rot(q, 1) ^ rot(q, 2) ^ rot(q, 3) ^ rot(q, 4) ^ 0x63
        if p == 1:
            break
    box[0] = 0x63
    return box


SBOX = aes_sbox()


def xtime(b):
    return ((b << 1) ^ 0x1B) & 0xFF if b & 0x80 else b << 1


def aes256_encrypt_block(key, block):
    nk, rounds = 8, 14
    words = [list(key[4 * i:4 * i + 4]) for i in range(nk)]
    rcon = 1
    for i in range(nk, 4 * (rounds + 1)):
        temp = list(words[i - 1])
        if i % nk == 0:
            temp = [SBOX[b] for b in temp[1:] + temp[:1]]
            temp[0] ^= rcon
            rcon = xtime(rcon)
        elif i % nk == 4:
            temp = [SBOX[b] for b in temp]
        words.append([a ^ b for a, b in zip(words[i - nk], temp)])
    state = [list(block[4 * c:4 * c + 4]) for c in range(4)]

    def add_round_key(r):
        for c in range(4):
            for row in range(4):
                state[c][row] ^= words[4 * r + c][row]

    add_round_key(0)
    for r in range(1, rounds + 1):
        for c in range(4):
            state[c] = [SBOX[b] for b in state[c]]
        for row in range(1, 4):
            values = [state[c][row] for c in range(4)]
            for c in range(4):
                state[c][row] = values[(c + row) % 4]
        if r != rounds:
            for c in range(4):
                a = state[c]
                t = a[0] ^ a[1] ^ a[2] ^ a[3]
                state[c] = [a[i] ^ t ^ xtime(a[i] ^ a[(i + 1) % 4]) for i in range(4)]
        add_round_key(r)
    return bytes(b for column in state for b in column)


def salsa20_8(words):
    x = list(words)
    rotate = lambda v, n: ((v << n) | (v >> (32 - n))) & 0xFFFFFFFF
    for _ in range(4):
        for a, b, c, d in ((0, 4, 8, 12), (5, 9, 13, 1), (10, 14, 2, 6), (15, 3, 7, 11)):
            x[b] ^= rotate((x[a] + x[d]) & 0xFFFFFFFF, 7)
            x[c] ^= rotate((x[b] + x[a]) & 0xFFFFFFFF, 9)
            x[d] ^= rotate((x[c] + x[b]) & 0xFFFFFFFF, 13)
            x[a] ^= rotate((x[d] + x[c]) & 0xFFFFFFFF, 18)
        for a, b, c, d in ((0, 1, 2, 3), (5, 6, 7, 4), (10, 11, 8, 9), (15, 12, 13, 14)):
            x[b] ^= rotate((x[a] + x[d]) & 0xFFFFFFFF, 7)
            x[c] ^= rotate((x[b] + x[a]) & 0xFFFFFFFF, 9)
            x[d] ^= rotate((x[c] + x[b]) & 0xFFFFFFFF, 13)
            x[a] ^= rotate((x[d] + x[c]) & 0xFFFFFFFF, 18)
    return [(a + b) & 0xFFFFFFFF for a, b in zip(x, words)]


def block_mix(block, r):
    x = block[-16:]
    even, odd = [], []
    for i in range(2 * r):
        x = salsa20_8([a ^ b for a, b in zip(x, block[16 * i:16 * i + 16])])
        (even if i % 2 == 0 else odd).extend(x)
    return even + odd


def scrypt(password, salt, n, r, p, length, digest):
    pbkdf2 = lambda secret, data, size: hashlib.pbkdf2_hmac(digest, secret, data, 1, size)
    b = pbkdf2(password, salt, 128 * r * p)
    out = b""
    for i in range(p):
        x = list(struct.unpack("<%dI" % (32 * r), b[128 * r * i:128 * r * (i + 1)]))
        v = []
        for _ in range(n):
            v.append(x)
            x = block_mix(x, r)
        for _ in range(n):
            j = x[-16] % n
            x = block_mix([a ^ b for a, b in zip(x, v[j])], r)
        out += struct.pack("<%dI" % (32 * r), *x)
    return pbkdf2(password, out, length)


def encrypt_text(mode, password, plain, salt):
    key = scrypt(password.encode(), salt, 16384, 8, 1, 88, "sha3_512")
    padded = plain + b"\0" * (-len(plain) % 8)
    cipher = Blowfish(key[0:56])
    text = b""
    for at in range(0, len(padded), 8):
        left, right = struct.unpack("<II", padded[at:at + 8])
        text += struct.pack("<II", *cipher.encrypt_words(left, right))
    if mode >= 1:
        aes_key = key[12:44]
        chain = aes256_encrypt_block(aes_key, bytes(16))
        out = b""
        full = len(text) // 16 * 16
        for at in range(0, full, 16):
            chain = aes256_encrypt_block(aes_key, bytes(a ^ b for a, b in zip(text[at:at + 16], chain)))
            out += chain
        if full < len(text):
            stream = aes256_encrypt_block(aes_key, chain)
            out += bytes(a ^ b for a, b in zip(text[full:], stream))
        text = out
    tag = hmac.new(key[56:88], text, hashlib.sha3_512).digest()
    return base64.b64encode(salt + text + tag[:8]).decode()


def self_check():
    blowfish = Blowfish(bytes(8))
    assert blowfish.encrypt_words(0, 0) == (0x4EF99745, 0x6198DD78), "Blowfish test vector"
    aes = aes256_encrypt_block(bytes(range(32)), bytes.fromhex("00112233445566778899aabbccddeeff"))
    assert aes.hex() == "8ea2b7ca516745bfeafc49904b496089", "AES-256 test vector"
    assert scrypt(b"password", b"NaCl", 1024, 8, 16, 64, "sha256") == hashlib.scrypt(
        b"password", salt=b"NaCl", n=1024, r=8, p=16, dklen=64), "scrypt against hashlib's"


if __name__ == "__main__":
    self_check()
    salt = bytes(range(32))
    for mode, plain in ((0, b"pass1"), (1, b"pass1"), (1, b"a longer password of 24b")):
        print(mode, plain.decode(), encrypt_text(mode, "master", plain, salt))
