c one world without successors: p1 true, p2 false, p3 without a value
s SATISFIABLE
v 3 1
v 1 -2 0
