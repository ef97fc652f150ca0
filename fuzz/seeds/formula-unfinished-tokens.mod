p1 <- p2 [r1 p3 <r12
