# Every world the first one reaches makes p1 true, and one of them makes p2 true.
[r1] p1 & <r1> p2
