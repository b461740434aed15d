package corpus;

import java.io.Serializable;

public interface InterfaceExtends extends Comparable<InterfaceExtends>, Serializable, Cloneable {
  String NAME = "ie";

  void one();

  int two(int x) throws Exception;
}
