# The list-model tests check every signal sequence with Qt's QAbstractItemModelTester.
target_link_libraries(unit_${area} PRIVATE Qt6::Test)
