package corpus;

public class ExtendsQualified extends java.util.AbstractList<String> implements java.util.RandomAccess, Cloneable {
  public String get(int i) {
    return "x" + i;
  }

  public int size() {
    return 3;
  }
}
