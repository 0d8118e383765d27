#!/usr/bin/env python3
"""Writes the office documents that tests/viewer reads: real WordprocessingML, SpreadsheetML and
OpenDocument parts in deflated zip containers, and hostile ones (a zip bomb, lying sizes, a deep
part, a damaged archive). Run it from anywhere; every archive that should be sound is checked with
`unzip -t`."""

import io
import os
import struct
import subprocess
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'
S = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
R = 'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
ODF = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
       'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" office:version="1.2"')
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'

CONTENT_TYPES_DOCX = DECL + (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '</Types>')
CONTENT_TYPES_XLSX = DECL + (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '</Types>')


def path(name):
    return os.path.join(HERE, name)


def entry(name, compress_type=zipfile.ZIP_DEFLATED):
    """An entry with a fixed time, so that the fixtures come out the same on every run."""
    info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
    info.compress_type = compress_type
    return info


def write_zip(name, parts, **kwargs):
    with zipfile.ZipFile(path(name), 'w', zipfile.ZIP_DEFLATED, **kwargs) as archive:
        for part, data in parts:
            archive.writestr(entry(part), data)


def document(body):
    return DECL + f'<w:document {W}><w:body>{body}</w:body></w:document>'


def header(kind, text):
    return DECL + f'<w:{kind} {W}><w:p><w:r><w:t>{text}</w:t></w:r></w:p></w:{kind}>'


def docx(name, parts):
    write_zip(name, [('[Content_Types].xml', CONTENT_TYPES_DOCX)] + parts)


def workbook(*sheets):
    items = ''.join(f'<sheet name="{s}" sheetId="{i + 1}" r:id="rId{i + 1}"/>' for i, s in enumerate(sheets))
    return DECL + f'<workbook {S} {R}><sheets>{items}</sheets></workbook>'


def sheet(rows):
    return DECL + f'<worksheet {S}><sheetData>{rows}</sheetData></worksheet>'


def shared_strings(*strings):
    items = ''.join(f'<si><t>{s}</t></si>' for s in strings)
    return DECL + f'<sst {S} count="{len(strings)}" uniqueCount="{len(strings)}">{items}</sst>'


def xlsx(name, parts):
    write_zip(name, [('[Content_Types].xml', CONTENT_TYPES_XLSX)] + parts)


def odf(name, mimetype, body):
    with zipfile.ZipFile(path(name), 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(entry('mimetype', zipfile.ZIP_STORED), mimetype)
        archive.writestr(entry('content.xml'), DECL + f'<office:document-content {ODF}><office:body>{body}'
                         '</office:body></office:document-content>')


def patch_sizes(data, name, uncompressed):
    """Rewrites the uncompressed size of an entry in its local and central headers."""
    data = bytearray(data)
    encoded = name.encode()
    at = 0
    while True:
        at = data.find(encoded, at)
        if at < 0:
            return bytes(data)
        if data[at - 30:at - 26] == b'PK\x03\x04':
            struct.pack_into('<I', data, at - 30 + 22, uncompressed)
        elif data[at - 46:at - 42] == b'PK\x01\x02':
            struct.pack_into('<I', data, at - 46 + 24, uncompressed)
        at += len(encoded)


def zeros_part(size):
    """A deflated entry of `size` zero bytes, written in pieces."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        with archive.open(entry('word/document.xml'), 'w') as part:
            chunk = bytes(1 << 20)
            for _ in range(size >> 20):
                part.write(chunk)
    return buffer.getvalue()


def zip64_docx(name, parts):
    """A zip whose central directory gives every size and offset through ZIP64 fields, as archivers
    write for large files."""
    out = bytearray()
    central = bytearray()
    for part, data in parts:
        raw = data.encode()
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = compressor.compress(raw) + compressor.flush()
        crc = zlib.crc32(raw)
        offset = len(out)
        local_extra = struct.pack('<HHQQ', 1, 16, len(raw), len(packed))
        out += struct.pack('<IHHHHHIIIHH', 0x04034B50, 45, 0, 8, 0, 0x21, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                           len(part), len(local_extra)) + part.encode() + local_extra + packed
        extra = struct.pack('<HHQQQ', 1, 24, len(raw), len(packed), offset)
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 45, 45, 0, 8, 0, 0x21, crc, 0xFFFFFFFF,
                               0xFFFFFFFF, len(part), len(extra), 0, 0, 0, 0, 0xFFFFFFFF) + part.encode() + extra
    directory_offset = len(out)
    out += central
    zip64_end = len(out)
    out += struct.pack('<IQHHIIQQQQ', 0x06064B50, 44, 45, 45, 0, 0, len(parts), len(parts), len(central),
                       directory_offset)
    out += struct.pack('<IIQI', 0x07064B50, 0, zip64_end, 1)
    out += struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    with open(path(name), 'wb') as file:
        file.write(out)


def main():
    hello = document('<w:p><w:r><w:t>Hello</w:t></w:r></w:p>')
    docx('hello.docx', [('word/document.xml', hello)])
    docx('HELLO-CAPS.DOCX', [('word/document.xml', hello)])
    # A document without any text: the viewer shows its bytes instead.
    docx('empty.docx', [('word/document.xml', document(''))])
    docx('parts.docx', [
        ('word/footer1.xml', header('ftr', 'Bottom')),
        ('word/document.xml', document(
            '<w:p><w:r><w:t>A</w:t><w:tab/><w:t xml:space="preserve">B </w:t><w:br/><w:t>C</w:t><w:cr/></w:r></w:p>'
            '<w:p><w:r><w:t>x &amp; y</w:t></w:r></w:p>')),
        ('word/header10.xml', header('hdr', 'Ten')),
        ('word/header1.xml', header('hdr', 'Top')),
    ])
    docx('badxml.docx', [('word/header1.xml', header('hdr', 'Head')),
                         ('word/document.xml', document('<w:p><w:r><w:t>Lost</w:t></w:r>'))])
    # A document written to a stream that cannot seek: every entry has a data descriptor.
    stream = io.BytesIO()

    class Unseekable(io.RawIOBase):
        def writable(self):
            return True

        def write(self, data):
            return stream.write(data)

    with zipfile.ZipFile(Unseekable(), 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(entry('[Content_Types].xml'), CONTENT_TYPES_DOCX)
        archive.writestr(entry('word/document.xml'), document('<w:p><w:r><w:t>Streamed</w:t></w:r></w:p>'))
    with open(path('descriptor.docx'), 'wb') as file:
        file.write(stream.getvalue())
    zip64_docx('zip64.docx', [('word/document.xml', document('<w:p><w:r><w:t>Large</w:t></w:r></w:p>'))])

    xlsx('data.xlsx', [
        ('xl/workbook.xml', workbook('Data')),
        ('xl/sharedStrings.xml', shared_strings('a')),
        ('xl/worksheets/sheet1.xml', sheet('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>1</v></c></row>')),
    ])
    styles = DECL + (
        f'<styleSheet {S}><numFmts count="2"><numFmt numFmtId="164" formatCode="0.00"/>'
        '<numFmt numFmtId="165" formatCode="yyyy\\-mm\\-dd hh:mm"/></numFmts>'
        '<cellXfs count="6"><xf numFmtId="0"/><xf numFmtId="164" applyNumberFormat="1"/>'
        '<xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="0" applyNumberFormat="1"/>'
        '<xf numFmtId="164" applyNumberFormat="0"/><xf numFmtId="165"/></cellXfs></styleSheet>')
    xlsx('numbers.xlsx', [
        ('xl/workbook.xml', workbook('Numbers', 'Texts')),
        ('xl/styles.xml', styles),
        ('xl/sharedStrings.xml', shared_strings('first', 'second')),
        ('xl/worksheets/sheet1.xml', sheet(
            '<row><c s="1"><v>3.5</v></c><c s="2"><v>45292</v></c><c s="3"><v>2.50</v></c>'
            '<c s="4"><v>3.5</v></c><c s="5"><v>45292.75</v></c><c s="1"><v>n/a</v></c></row>'
            '<row><c t="b"><v>1</v></c><c t="e"><v>#DIV/0!</v></c><c/></row>')),
        ('xl/worksheets/sheet2.xml', sheet(
            '<row><c t="s"><v>1</v></c><c t="s"><v>99</v></c><c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r>'
            '</is></c><c t="str"><v>formula</v></c></row>')),
    ])
    huge_id = DECL + (
        f'<styleSheet {S}><numFmts count="1"><numFmt numFmtId="2000000000" formatCode="0.00"/></numFmts>'
        '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="2000000000" applyNumberFormat="1"/></cellXfs>'
        '</styleSheet>')
    xlsx('hugeid.xlsx', [
        ('xl/workbook.xml', workbook('Ids')),
        ('xl/styles.xml', huge_id),
        ('xl/worksheets/sheet1.xml', sheet('<row><c s="1"><v>3.5</v></c></row>')),
    ])
    # Elements with the "x:" prefix; where a workbook has both forms of a child, the plain one counts.
    X = 'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    xlsx('prefixed.xlsx', [
        ('xl/workbook.xml', DECL + f'<x:workbook {X}><x:sheets><x:sheet name="Wrong"/></x:sheets>'
         '<sheets><sheet name="Right"/></sheets></x:workbook>'),
        ('xl/worksheets/sheet1.xml', DECL + f'<x:worksheet {X}><x:sheetData><x:row><x:c t="str"><x:v>x</x:v></x:c>'
         '<x:c><x:v>2</x:v></x:c></x:row></x:sheetData></x:worksheet>'),
    ])
    # One shared string of 1 MiB in 100 cells: 100 MiB of text from a few kilobytes.
    xlsx('repeated.xlsx', [
        ('xl/workbook.xml', workbook('Big')),
        ('xl/sharedStrings.xml', shared_strings('a' * (1 << 20))),
        ('xl/worksheets/sheet1.xml', sheet('<row>' + '<c t="s"><v>0</v></c>' * 100 + '</row>')),
    ])

    odf('text.odt', 'application/vnd.oasis.opendocument.text',
        '<office:text><text:h text:outline-level="1">Title</text:h>'
        '<text:p>One<text:s text:c="3"/>two<text:tab/>three<text:line-break/>four <text:span>span</text:span></text:p>'
        '<text:p/><text:p></text:p><text:p>End</text:p></office:text>')
    odf('table.ods', 'application/vnd.oasis.opendocument.spreadsheet',
        '<office:spreadsheet><table:table table:name="Sheet1"><table:table-row>'
        '<table:table-cell><text:p>x</text:p></table:table-cell><table:table-cell><text:p/></table:table-cell>'
        '<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet>')

    sound = ['hello.docx', 'HELLO-CAPS.DOCX', 'parts.docx', 'badxml.docx', 'descriptor.docx', 'zip64.docx', 'empty.docx',
             'data.xlsx', 'numbers.xlsx', 'hugeid.xlsx', 'prefixed.xlsx', 'repeated.xlsx', 'text.odt', 'table.ods']

    # Hostile archives.
    with open(path('bomb.docx'), 'wb') as file:
        file.write(zeros_part(1 << 30))
    sound.append('bomb.docx')
    with open(path('underdeclared.docx'), 'wb') as file:
        file.write(patch_sizes(zeros_part(64 << 20), 'word/document.xml', 4096))
    parts = io.BytesIO()
    with zipfile.ZipFile(parts, 'w', zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(entry('word/document.xml'),
                         document('<w:p><w:r><w:t>' + 'Small ' * 1700 + '</w:t></w:r></w:p>'))
    with open(path('overdeclared.docx'), 'wb') as file:
        file.write(patch_sizes(parts.getvalue(), 'word/document.xml', 0xFFFFFFF0))
    docx('deep.docx', [('word/header1.xml', header('hdr', 'Head')),
                       ('word/document.xml', document('<w:p>' * 100000 + '</w:p>' * 100000))])
    sound.append('deep.docx')
    with open(path('hello.docx'), 'rb') as file:
        whole = file.read()
    with open(path('truncated.docx'), 'wb') as file:
        file.write(whole[:len(whole) // 2])
    with open(path('notzip.docx'), 'w') as file:
        file.write('This is plain text, no archive.\n')

    for name in sound:
        subprocess.run(['unzip', '-tq', path(name)], check=True, stdout=subprocess.DEVNULL)


if __name__ == '__main__':
    main()
