# a comment line
#
(p1 | ~p2) # trailing comment
