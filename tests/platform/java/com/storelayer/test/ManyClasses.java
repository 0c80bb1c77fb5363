package com.storelayer.test;

/**
 * More argument classes than a thread's front of the method cache has sets, so that calls told
 * apart only by their arguments' classes meet in its sets: each class extends A or B, and the
 * overloads below name the side of each argument.
 */
public class ManyClasses {
    public static class A {}
    public static class B {}

    public static final class C0 extends A {}
    public static final class C1 extends B {}
    public static final class C2 extends A {}
    public static final class C3 extends B {}
    public static final class C4 extends A {}
    public static final class C5 extends B {}
    public static final class C6 extends A {}
    public static final class C7 extends B {}
    public static final class C8 extends A {}
    public static final class C9 extends B {}
    public static final class C10 extends A {}
    public static final class C11 extends B {}
    public static final class C12 extends A {}
    public static final class C13 extends B {}
    public static final class C14 extends A {}
    public static final class C15 extends B {}
    public static final class C16 extends A {}
    public static final class C17 extends B {}
    public static final class C18 extends A {}
    public static final class C19 extends B {}
    public static final class C20 extends A {}
    public static final class C21 extends B {}
    public static final class C22 extends A {}
    public static final class C23 extends B {}
    public static final class C24 extends A {}
    public static final class C25 extends B {}
    public static final class C26 extends A {}
    public static final class C27 extends B {}
    public static final class C28 extends A {}
    public static final class C29 extends B {}
    public static final class C30 extends A {}
    public static final class C31 extends B {}
    public static final class C32 extends A {}
    public static final class C33 extends B {}
    public static final class C34 extends A {}
    public static final class C35 extends B {}
    public static final class C36 extends A {}
    public static final class C37 extends B {}
    public static final class C38 extends A {}
    public static final class C39 extends B {}
    public static final class C40 extends A {}
    public static final class C41 extends B {}
    public static final class C42 extends A {}
    public static final class C43 extends B {}
    public static final class C44 extends A {}
    public static final class C45 extends B {}
    public static final class C46 extends A {}
    public static final class C47 extends B {}
    public static final class C48 extends A {}
    public static final class C49 extends B {}
    public static final class C50 extends A {}
    public static final class C51 extends B {}
    public static final class C52 extends A {}
    public static final class C53 extends B {}
    public static final class C54 extends A {}
    public static final class C55 extends B {}
    public static final class C56 extends A {}
    public static final class C57 extends B {}
    public static final class C58 extends A {}
    public static final class C59 extends B {}
    public static final class C60 extends A {}
    public static final class C61 extends B {}
    public static final class C62 extends A {}
    public static final class C63 extends B {}
    public static final class C64 extends A {}
    public static final class C65 extends B {}
    public static final class C66 extends A {}
    public static final class C67 extends B {}
    public static final class C68 extends A {}
    public static final class C69 extends B {}
    public static final class C70 extends A {}
    public static final class C71 extends B {}
    public static final class C72 extends A {}
    public static final class C73 extends B {}
    public static final class C74 extends A {}
    public static final class C75 extends B {}
    public static final class C76 extends A {}
    public static final class C77 extends B {}
    public static final class C78 extends A {}
    public static final class C79 extends B {}
    public static final class C80 extends A {}
    public static final class C81 extends B {}
    public static final class C82 extends A {}
    public static final class C83 extends B {}
    public static final class C84 extends A {}
    public static final class C85 extends B {}
    public static final class C86 extends A {}
    public static final class C87 extends B {}
    public static final class C88 extends A {}
    public static final class C89 extends B {}
    public static final class C90 extends A {}
    public static final class C91 extends B {}
    public static final class C92 extends A {}
    public static final class C93 extends B {}
    public static final class C94 extends A {}
    public static final class C95 extends B {}
    public static final class C96 extends A {}
    public static final class C97 extends B {}
    public static final class C98 extends A {}
    public static final class C99 extends B {}
    public static final class C100 extends A {}
    public static final class C101 extends B {}
    public static final class C102 extends A {}
    public static final class C103 extends B {}
    public static final class C104 extends A {}
    public static final class C105 extends B {}
    public static final class C106 extends A {}
    public static final class C107 extends B {}
    public static final class C108 extends A {}
    public static final class C109 extends B {}
    public static final class C110 extends A {}
    public static final class C111 extends B {}
    public static final class C112 extends A {}
    public static final class C113 extends B {}
    public static final class C114 extends A {}
    public static final class C115 extends B {}
    public static final class C116 extends A {}
    public static final class C117 extends B {}
    public static final class C118 extends A {}
    public static final class C119 extends B {}
    public static final class C120 extends A {}
    public static final class C121 extends B {}
    public static final class C122 extends A {}
    public static final class C123 extends B {}
    public static final class C124 extends A {}
    public static final class C125 extends B {}
    public static final class C126 extends A {}
    public static final class C127 extends B {}
    public static final class C128 extends A {}
    public static final class C129 extends B {}
    public static final class C130 extends A {}
    public static final class C131 extends B {}
    public static final class C132 extends A {}
    public static final class C133 extends B {}
    public static final class C134 extends A {}
    public static final class C135 extends B {}
    public static final class C136 extends A {}
    public static final class C137 extends B {}
    public static final class C138 extends A {}
    public static final class C139 extends B {}
    public static final class C140 extends A {}
    public static final class C141 extends B {}
    public static final class C142 extends A {}
    public static final class C143 extends B {}
    public static final class C144 extends A {}
    public static final class C145 extends B {}
    public static final class C146 extends A {}
    public static final class C147 extends B {}
    public static final class C148 extends A {}
    public static final class C149 extends B {}
    public static final class C150 extends A {}
    public static final class C151 extends B {}
    public static final class C152 extends A {}
    public static final class C153 extends B {}
    public static final class C154 extends A {}
    public static final class C155 extends B {}
    public static final class C156 extends A {}
    public static final class C157 extends B {}
    public static final class C158 extends A {}
    public static final class C159 extends B {}

    public static final int COUNT = 160;

    public static Object make(int i) {
        switch (i) {
            case 0: return new C0();
            case 1: return new C1();
            case 2: return new C2();
            case 3: return new C3();
            case 4: return new C4();
            case 5: return new C5();
            case 6: return new C6();
            case 7: return new C7();
            case 8: return new C8();
            case 9: return new C9();
            case 10: return new C10();
            case 11: return new C11();
            case 12: return new C12();
            case 13: return new C13();
            case 14: return new C14();
            case 15: return new C15();
            case 16: return new C16();
            case 17: return new C17();
            case 18: return new C18();
            case 19: return new C19();
            case 20: return new C20();
            case 21: return new C21();
            case 22: return new C22();
            case 23: return new C23();
            case 24: return new C24();
            case 25: return new C25();
            case 26: return new C26();
            case 27: return new C27();
            case 28: return new C28();
            case 29: return new C29();
            case 30: return new C30();
            case 31: return new C31();
            case 32: return new C32();
            case 33: return new C33();
            case 34: return new C34();
            case 35: return new C35();
            case 36: return new C36();
            case 37: return new C37();
            case 38: return new C38();
            case 39: return new C39();
            case 40: return new C40();
            case 41: return new C41();
            case 42: return new C42();
            case 43: return new C43();
            case 44: return new C44();
            case 45: return new C45();
            case 46: return new C46();
            case 47: return new C47();
            case 48: return new C48();
            case 49: return new C49();
            case 50: return new C50();
            case 51: return new C51();
            case 52: return new C52();
            case 53: return new C53();
            case 54: return new C54();
            case 55: return new C55();
            case 56: return new C56();
            case 57: return new C57();
            case 58: return new C58();
            case 59: return new C59();
            case 60: return new C60();
            case 61: return new C61();
            case 62: return new C62();
            case 63: return new C63();
            case 64: return new C64();
            case 65: return new C65();
            case 66: return new C66();
            case 67: return new C67();
            case 68: return new C68();
            case 69: return new C69();
            case 70: return new C70();
            case 71: return new C71();
            case 72: return new C72();
            case 73: return new C73();
            case 74: return new C74();
            case 75: return new C75();
            case 76: return new C76();
            case 77: return new C77();
            case 78: return new C78();
            case 79: return new C79();
            case 80: return new C80();
            case 81: return new C81();
            case 82: return new C82();
            case 83: return new C83();
            case 84: return new C84();
            case 85: return new C85();
            case 86: return new C86();
            case 87: return new C87();
            case 88: return new C88();
            case 89: return new C89();
            case 90: return new C90();
            case 91: return new C91();
            case 92: return new C92();
            case 93: return new C93();
            case 94: return new C94();
            case 95: return new C95();
            case 96: return new C96();
            case 97: return new C97();
            case 98: return new C98();
            case 99: return new C99();
            case 100: return new C100();
            case 101: return new C101();
            case 102: return new C102();
            case 103: return new C103();
            case 104: return new C104();
            case 105: return new C105();
            case 106: return new C106();
            case 107: return new C107();
            case 108: return new C108();
            case 109: return new C109();
            case 110: return new C110();
            case 111: return new C111();
            case 112: return new C112();
            case 113: return new C113();
            case 114: return new C114();
            case 115: return new C115();
            case 116: return new C116();
            case 117: return new C117();
            case 118: return new C118();
            case 119: return new C119();
            case 120: return new C120();
            case 121: return new C121();
            case 122: return new C122();
            case 123: return new C123();
            case 124: return new C124();
            case 125: return new C125();
            case 126: return new C126();
            case 127: return new C127();
            case 128: return new C128();
            case 129: return new C129();
            case 130: return new C130();
            case 131: return new C131();
            case 132: return new C132();
            case 133: return new C133();
            case 134: return new C134();
            case 135: return new C135();
            case 136: return new C136();
            case 137: return new C137();
            case 138: return new C138();
            case 139: return new C139();
            case 140: return new C140();
            case 141: return new C141();
            case 142: return new C142();
            case 143: return new C143();
            case 144: return new C144();
            case 145: return new C145();
            case 146: return new C146();
            case 147: return new C147();
            case 148: return new C148();
            case 149: return new C149();
            case 150: return new C150();
            case 151: return new C151();
            case 152: return new C152();
            case 153: return new C153();
            case 154: return new C154();
            case 155: return new C155();
            case 156: return new C156();
            case 157: return new C157();
            case 158: return new C158();
            case 159: return new C159();
            default: throw new IllegalArgumentException("no class " + i);
        }
    }

    public String side(A a) { return "A"; }
    public String side(B b) { return "B"; }
    public String sides(A a, A b) { return "AA"; }
    public String sides(A a, B b) { return "AB"; }
    public String sides(B a, A b) { return "BA"; }
    public String sides(B a, B b) { return "BB"; }
}
