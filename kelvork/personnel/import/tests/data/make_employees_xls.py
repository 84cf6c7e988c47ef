#!/usr/bin/python3
# Writes employees.xls, the small Excel 97-2003 workbook the reader tests read (Debian's
# python3-xlwt). Run it again only to change the fixture: the tests use the committed file.
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("人员")
book.add_sheet("second")  # only the first worksheet is read
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for col, title in enumerate(["编号", "姓名", "部门", "职务", "聘用日期"]):
    sheet.write(0, col, title)
rows = [
    (1001, "张三", "研发部", "工程师", datetime.date(2004, 1, 31)),
    ("00123", "O'Brien 100%", "销售部", 2.5, None),
    ("12345678901234567890", "李四", "", "", datetime.date(1999, 12, 31)),
]
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date)
        else:
            sheet.write(r, c, value)
sheet.write(5, 0, 1005)  # after the empty row 5: never read
book.save("employees.xls")
