begin [r1] <r2> ~ (p1 | false) & [r1] true & <r1> p0 end
