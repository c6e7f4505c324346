<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>RFC 2544 benchmarking for network interconnect devices.
Copyright (C) Korvane. All rights reserved.</source>
        <translation>网络互连设备的 RFC 2544 基准测试。
版权所有 (C) Korvane。保留所有权利。</translation>
    </message>
    <message>
        <source>About QoApps-2544-Kd</source>
        <translation>关于 QoApps-2544-Kd</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CCellFillDlg</name>
    <message>
        <source>Select Ports to Modified</source>
        <translation>选择要修改的端口</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Clear all</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Increase Setting</source>
        <translation>递增设置</translation>
    </message>
    <message>
        <source>Decrease Setting</source>
        <translation>递减设置</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
</context>
<context>
    <name>CDlgDUTInfo</name>
    <message>
        <source>Tester Name :</source>
        <translation>测试人员 :</translation>
    </message>
    <message>
        <source>DUT Name :</source>
        <translation>DUT 名称 :</translation>
    </message>
    <message>
        <source>Main Description :</source>
        <translation>主要描述 :</translation>
    </message>
    <message>
        <source>Note #1 :</source>
        <translation>备注 1 :</translation>
    </message>
    <message>
        <source>Note #2 :</source>
        <translation>备注 2 :</translation>
    </message>
    <message>
        <source>DUT Information</source>
        <translation>DUT 信息</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>New Testing  Configuration...</source>
        <translation>新建测试配置...</translation>
    </message>
    <message>
        <source>&amp;Open Exist Configuration File...	Ctrl+O</source>
        <translation>打开已有配置文件(&amp;O)...	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>保存(&amp;S)	Ctrl+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Set Save Path</source>
        <translation>设置保存路径</translation>
    </message>
    <message>
        <source>Report Folder</source>
        <translation>报告文件夹</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Module Information</source>
        <translation>模块信息</translation>
    </message>
    <message>
        <source>DUT Information</source>
        <translation>DUT 信息</translation>
    </message>
    <message>
        <source>&amp;About QoApps-2544-Kd...</source>
        <translation>关于 QoApps-2544-Kd(&amp;A)...</translation>
    </message>
    <message>
        <source>System Requirements</source>
        <translation>系统要求</translation>
    </message>
    <message>
        <source>Korvane Web</source>
        <translation>Korvane 网站</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
</context>
<context>
    <name>CModuleInfo</name>
    <message>
        <source>Module Information</source>
        <translation>模块信息</translation>
    </message>
    <message>
        <source>The module cards with the red icon need to be upgraded FPGA/Firmware versions to match system requirements.</source>
        <translation>带红色图标的模块卡需要升级 FPGA/固件版本以符合系统要求。</translation>
    </message>
    <message>
        <source>The module cards with “L” icon are lite version, only support specific applications</source>
        <translation>带“L”图标的模块卡为精简版，仅支持特定应用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>CQoApps2544KdView</name>
    <message>
        <source>Throughput Definition :</source>
        <translation>吞吐量定义：</translation>
    </message>
    <message>
        <source>Latency Definition :</source>
        <translation>延迟定义：</translation>
    </message>
    <message>
        <source>Packet Loss Rate Definition :</source>
        <translation>丢包率定义：</translation>
    </message>
    <message>
        <source>Back-to-back Definition :</source>
        <translation>背靠背定义：</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd has been disconnect from QoServer, Please Reboot the QoServer!</source>
        <translation>QoApps-2544-Kd 已与 QoServer 断开连接，请重新启动 QoServer！</translation>
    </message>
    <message>
        <source>Please press &quot;DHCP&quot; button on protocol page first.</source>
        <translation>请先在协议页面按下“DHCP”按钮。</translation>
    </message>
    <message>
        <source>All tests completed. Click &quot;OK&quot; to view result and report.</source>
        <translation>所有测试已完成。单击“确定”查看结果和报告。</translation>
    </message>
    <message>
        <source>Waiting stop all tests ...</source>
        <translation>正在等待停止所有测试……</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>The local QoServer could not be started.
Do you want to run in Demo mode?</source>
        <translation>无法启动本机 QoServer。
是否以演示模式运行？</translation>
    </message>
    <message>
        <source>The local QoServer ended while it was starting.
Do you want to run in Demo mode?</source>
        <translation>本机 QoServer 在启动过程中已结束。
是否以演示模式运行？</translation>
    </message>
    <message>
        <source>The local QoServer did not answer in time.
Do you want to run in Demo mode?</source>
        <translation>本机 QoServer 未能及时响应。
是否以演示模式运行？</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <comment>100</comment>
        <translation>OLE 初始化失败。请确认 OLE 库的版本正确。</translation>
    </message>
    <message>
        <source>Windows sockets initialization failed.</source>
        <comment>104</comment>
        <translation>Windows 套接字初始化失败。</translation>
    </message>
    <message>
        <source>Throughput is the highest rate at which the device under test forwards every offered frame. The test offers frames at a chosen load, counts the frames that come back and searches, trial by trial, for the highest load without frame loss. It is measured for each frame size.</source>
        <comment>2900</comment>
        <translation>吞吐量是被测设备转发全部所发帧时的最高速率。测试以选定的负载发送帧，统计返回的帧，并逐次试验搜索无丢帧的最高负载。对每种帧长分别测量。</translation>
    </message>
    <message>
        <source>Latency is the time a frame spends in the device under test: the time from the moment a frame has fully entered the input port to the moment it starts to leave the output port. It is measured with tagged frames at the throughput rate for each frame size.</source>
        <comment>2901</comment>
        <translation>延迟是帧在被测设备中停留的时间：从帧完全进入输入端口到开始离开输出端口的时间。以吞吐量速率使用带标记的帧，对每种帧长分别测量。</translation>
    </message>
    <message>
        <source>Frame loss rate is the share of frames that the device under test should have forwarded but did not, in percent of the frames offered. It is measured at a series of loads, from the full line rate downwards, for each frame size.</source>
        <comment>2902</comment>
        <translation>丢帧率是被测设备应转发而未转发的帧占所发帧的百分比。从线速开始逐级降低负载，对每种帧长分别测量。</translation>
    </message>
    <message>
        <source>Back-to-back is the longest burst of frames with the minimum gap between them that the device under test forwards without losing a frame. The test searches for that burst length for each frame size.</source>
        <comment>2903</comment>
        <translation>背靠背是被测设备以最小帧间隔连续转发而不丢帧的最长突发。测试对每种帧长搜索该突发长度。</translation>
    </message>
    <message>
        <source>RFC 1242 defines the terms and RFC 2544 the methods for benchmarking network interconnect devices: throughput, latency, frame loss rate and back-to-back frames. Reserve the test ports, pair them in a topology, choose the benchmarks with their frame sizes, loads, durations and trials, and run the test. The results are shown while the test runs and can be saved as PDF and Excel reports.</source>
        <comment>3001</comment>
        <translation>RFC 1242 定义了术语，RFC 2544 定义了网络互连设备的基准测试方法：吞吐量、延迟、丢帧率和背靠背帧。请预留测试端口，按拓扑配对，选择基准测试及其帧长、负载、时长和试验次数，然后运行测试。测试运行时显示结果，并可保存为 PDF 和 Excel 报告。</translation>
    </message>
    <message>
        <source>  Load Percentage (%)</source>
        <comment>3002</comment>
        <translation>  负载百分比 (%)</translation>
    </message>
    <message>
        <source>Back-to-back</source>
        <comment>3004</comment>
        <translation>背靠背</translation>
    </message>
    <message>
        <source>Destination Port </source>
        <comment>3005</comment>
        <translation>目的端口 </translation>
    </message>
    <message>
        <source>Open an Existing Configuration</source>
        <comment>3006</comment>
        <translation>打开已有配置</translation>
    </message>
    <message>
        <source>Create a New Configuration</source>
        <comment>3007</comment>
        <translation>创建新配置</translation>
    </message>
    <message>
        <source>Please choose if you would like to &quot;Open an Existing Configuration&quot; or &quot;Create a New Configuration&quot;, then click OK. </source>
        <comment>3008</comment>
        <translation>请选择“打开已有配置”或“创建新配置”，然后单击确定。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>3009</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <comment>3010</comment>
        <translation>重新连接</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>3011</comment>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>3012</comment>
        <translation>保存</translation>
    </message>
    <message>
        <source>Port Config</source>
        <comment>3013</comment>
        <translation>端口配置</translation>
    </message>
    <message>
        <source>Test Config</source>
        <comment>3014</comment>
        <translation>测试配置</translation>
    </message>
    <message>
        <source>Report</source>
        <comment>3015</comment>
        <translation>报告</translation>
    </message>
    <message>
        <source>  Test Setting  </source>
        <comment>3018</comment>
        <translation>  测试设置  </translation>
    </message>
    <message>
        <source> Frame Size  (bytes)</source>
        <comment>3019</comment>
        <translation> 帧长 (字节)</translation>
    </message>
    <message>
        <source>Duration (Secs)</source>
        <comment>3020</comment>
        <translation>时长 (秒)</translation>
    </message>
    <message>
        <source>Number of Trials</source>
        <comment>3021</comment>
        <translation>试验次数</translation>
    </message>
    <message>
        <source>Learning Mode</source>
        <comment>3022</comment>
        <translation>学习模式</translation>
    </message>
    <message>
        <source>Learning Retry</source>
        <comment>3023</comment>
        <translation>学习重试</translation>
    </message>
    <message>
        <source>Bi-Direction</source>
        <comment>3024</comment>
        <translation>双向</translation>
    </message>
    <message>
        <source>Starting from</source>
        <comment>3025</comment>
        <translation>起始值</translation>
    </message>
    <message>
        <source>Stopping at</source>
        <comment>3026</comment>
        <translation>结束值</translation>
    </message>
    <message>
        <source>Frame Size Step </source>
        <comment>3027</comment>
        <translation>帧长步长 </translation>
    </message>
    <message>
        <source>Custom</source>
        <comment>3028</comment>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Edit..</source>
        <comment>3029</comment>
        <translation>编辑..</translation>
    </message>
    <message>
        <source>Initial Rate</source>
        <comment>3030</comment>
        <translation>初始速率</translation>
    </message>
    <message>
        <source>Min Rate</source>
        <comment>3031</comment>
        <translation>最小速率</translation>
    </message>
    <message>
        <source>Step Rate</source>
        <comment>3032</comment>
        <translation>步进速率</translation>
    </message>
    <message>
        <source>Max Rate</source>
        <comment>3033</comment>
        <translation>最大速率</translation>
    </message>
    <message>
        <source>Resolution</source>
        <comment>3034</comment>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Acceptable Loss (Packets)</source>
        <comment>3035</comment>
        <translation>可接受丢包 (包)</translation>
    </message>
    <message>
        <source>Packet Payload</source>
        <comment>3036</comment>
        <translation>报文负载</translation>
    </message>
    <message>
        <source>Throughput</source>
        <comment>3037</comment>
        <translation>吞吐量</translation>
    </message>
    <message>
        <source>Latency</source>
        <comment>3038</comment>
        <translation>延迟</translation>
    </message>
    <message>
        <source>Packet Loss</source>
        <comment>3039</comment>
        <translation>丢包率</translation>
    </message>
    <message>
        <source>Counter</source>
        <comment>3040</comment>
        <translation>计数器</translation>
    </message>
    <message>
        <source>Port</source>
        <comment>3041</comment>
        <translation>端口</translation>
    </message>
    <message>
        <source>Protocol</source>
        <comment>3042</comment>
        <translation>协议</translation>
    </message>
    <message>
        <source>System Information</source>
        <comment>3043</comment>
        <translation>系统信息</translation>
    </message>
    <message>
        <source>Auto-Negotiation</source>
        <comment>3044</comment>
        <translation>自动协商</translation>
    </message>
    <message>
        <source>Minimum Waiting Time:</source>
        <comment>3045</comment>
        <translation>最短等待时间：</translation>
    </message>
    <message>
        <source>Mediatype Change Timeout :</source>
        <comment>3046</comment>
        <translation>介质类型切换超时：</translation>
    </message>
    <message>
        <source>DHCP</source>
        <comment>3047</comment>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Source Port </source>
        <comment>3049</comment>
        <translation>源端口 </translation>
    </message>
    <message>
        <source>Test Port Pair</source>
        <comment>3050</comment>
        <translation>测试端口对</translation>
    </message>
    <message>
        <source>Rotate group member</source>
        <comment>3051</comment>
        <translation>轮转组成员</translation>
    </message>
    <message>
        <source>Available Ports</source>
        <comment>3052</comment>
        <translation>可用端口</translation>
    </message>
    <message>
        <source>Delay Time After Learning</source>
        <comment>3053</comment>
        <translation>学习后延迟时间</translation>
    </message>
    <message>
        <source>Delay Time After Transmit</source>
        <comment>3054</comment>
        <translation>发送后延迟时间</translation>
    </message>
    <message>
        <source>Reset</source>
        <comment>3055</comment>
        <translation>重置</translation>
    </message>
    <message>
        <source>Never</source>
        <comment>3056</comment>
        <translation>从不</translation>
    </message>
    <message>
        <source>Once</source>
        <comment>3057</comment>
        <translation>一次</translation>
    </message>
    <message>
        <source>Every Trial</source>
        <comment>3058</comment>
        <translation>每次试验</translation>
    </message>
    <message>
        <source>Connected</source>
        <comment>3059</comment>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <comment>3060</comment>
        <translation>未连接</translation>
    </message>
    <message>
        <source>One to One</source>
        <comment>3061</comment>
        <translation>一对一</translation>
    </message>
    <message>
        <source>One to Many</source>
        <comment>3062</comment>
        <translation>一对多</translation>
    </message>
    <message>
        <source>Many to One</source>
        <comment>3063</comment>
        <translation>多对一</translation>
    </message>
    <message>
        <source>Rotate</source>
        <comment>3064</comment>
        <translation>轮转</translation>
    </message>
    <message>
        <source>Fully Meshed</source>
        <comment>3065</comment>
        <translation>全网状</translation>
    </message>
    <message>
        <source>Counter config</source>
        <comment>3066</comment>
        <translation>计数器配置</translation>
    </message>
    <message>
        <source>Benchmarking methodology for network interconnect devices from RFC-2544 and RFC-1242</source>
        <comment>3067</comment>
        <translation>基于 RFC-2544 和 RFC-1242 的网络互连设备基准测试方法</translation>
    </message>
    <message>
        <source>Description</source>
        <comment>3068</comment>
        <translation>说明</translation>
    </message>
    <message>
        <source> Definition:</source>
        <comment>3069</comment>
        <translation> 定义：</translation>
    </message>
    <message>
        <source>Elapsed
Time</source>
        <comment>3070</comment>
        <translation>已用
时间</translation>
    </message>
    <message>
        <source>All unsaved data will be lost!
Click &quot;YES&quot; to quit QoApps-2544-Kd, or click &quot;NO&quot; to cancel.</source>
        <comment>3071</comment>
        <translation>所有未保存的数据将会丢失！
单击“是”退出 QoApps-2544-Kd，或单击“否”取消。</translation>
    </message>
    <message>
        <source>Processing...</source>
        <comment>3072</comment>
        <translation>处理中...</translation>
    </message>
    <message>
        <source>Fetching module information ...</source>
        <comment>3073</comment>
        <translation>正在获取模块信息 ...</translation>
    </message>
    <message>
        <source>Message</source>
        <comment>3074</comment>
        <translation>消息</translation>
    </message>
    <message>
        <source>Failed to get management module&apos;s information.
Do you want to run in Demo mode?</source>
        <comment>3075</comment>
        <translation>获取管理模块信息失败。
是否以演示模式运行？</translation>
    </message>
    <message>
        <source>Waiting for all processes ending ...</source>
        <comment>3077</comment>
        <translation>正在等待所有进程结束 ...</translation>
    </message>
    <message>
        <source>Save completed !</source>
        <comment>3078</comment>
        <translation>保存完成！</translation>
    </message>
    <message>
        <source>All unsaved Configuration will be lost!
Click &quot;YES&quot; to start new configuration, or click &quot;NO&quot; to cancel.</source>
        <comment>3079</comment>
        <translation>所有未保存的配置将会丢失！
单击“是”开始新配置，或单击“否”取消。</translation>
    </message>
    <message>
        <source>File saving completed!</source>
        <comment>3080</comment>
        <translation>文件保存完成！</translation>
    </message>
    <message>
        <source>Packet Size Customization</source>
        <comment>3081</comment>
        <translation>报文长度自定义</translation>
    </message>
    <message>
        <source>Frame Size
(Bytes)</source>
        <comment>3082</comment>
        <translation>帧长
(字节)</translation>
    </message>
    <message>
        <source>Initial 
Rate(%)</source>
        <comment>3083</comment>
        <translation>初始
速率(%)</translation>
    </message>
    <message>
        <source>Min. 
Rate(%)</source>
        <comment>3084</comment>
        <translation>最小
速率(%)</translation>
    </message>
    <message>
        <source>Step 
Rate(%)</source>
        <comment>3085</comment>
        <translation>步进
速率(%)</translation>
    </message>
    <message>
        <source>Max. 
Rate(%)</source>
        <comment>3086</comment>
        <translation>最大
速率(%)</translation>
    </message>
    <message>
        <source>Resolution 
(%)</source>
        <comment>3087</comment>
        <translation>分辨率
(%)</translation>
    </message>
    <message>
        <source>Acceptable 
Loss(Packets)</source>
        <comment>3088</comment>
        <translation>可接受
丢包(包)</translation>
    </message>
    <message>
        <source>Getting DUT MAC ...</source>
        <comment>3089</comment>
        <translation>正在获取 DUT MAC ...</translation>
    </message>
    <message>
        <source>Done!</source>
        <comment>3090</comment>
        <translation>完成！</translation>
    </message>
    <message>
        <source>Wait for saving PDF file ...</source>
        <comment>3091</comment>
        <translation>正在等待保存 PDF 文件 ...</translation>
    </message>
    <message>
        <source>Wait for saving XLS file ...</source>
        <comment>3092</comment>
        <translation>正在等待保存 XLS 文件 ...</translation>
    </message>
    <message>
        <source>Wait for saving PDF and XLS file ...</source>
        <comment>3093</comment>
        <translation>正在等待保存 PDF 和 XLS 文件 ...</translation>
    </message>
    <message>
        <source>saving PDF file ...</source>
        <comment>3094</comment>
        <translation>正在保存 PDF 文件 ...</translation>
    </message>
    <message>
        <source>saving PDF file completed!</source>
        <comment>3095</comment>
        <translation>PDF 文件保存完成！</translation>
    </message>
    <message>
        <source>saving XLS file ...</source>
        <comment>3096</comment>
        <translation>正在保存 XLS 文件 ...</translation>
    </message>
    <message>
        <source>saving XLS file completed!</source>
        <comment>3097</comment>
        <translation>XLS 文件保存完成！</translation>
    </message>
    <message>
        <source>Tx=0 is detected. Do you want to continue the test?</source>
        <comment>3098</comment>
        <translation>检测到 Tx=0。是否继续测试？</translation>
    </message>
    <message>
        <source>Select Configuration</source>
        <comment>3099</comment>
        <translation>选择配置</translation>
    </message>
    <message>
        <source>Connect to QoServer ...</source>
        <comment>3100</comment>
        <translation>正在连接 QoServer ...</translation>
    </message>
    <message>
        <source>Fetching port information ...</source>
        <comment>3101</comment>
        <translation>正在获取端口信息 ...</translation>
    </message>
    <message>
        <source>No active port.<byte value="xd"/>
Do you want to run in Demo mode?</source>
        <comment>3102</comment>
        <translation>没有可用端口。
是否以演示模式运行？</translation>
    </message>
    <message>
        <source>Default</source>
        <comment>3103</comment>
        <translation>默认</translation>
    </message>
    <message>
        <source>Please Select at least Two ports to Run the RFC-2544-Test.</source>
        <comment>3104</comment>
        <translation>请至少选择两个端口来运行 RFC-2544 测试。</translation>
    </message>
    <message>
        <source>Reserving port will be cancel! Press Yes to cancel this page, or click NO to continute Reserve port.
There will be no ports to use if you don&apos;t reserve any port ports.</source>
        <comment>3105</comment>
        <translation>将取消端口预留！单击“是”取消此页，或单击“否”继续预留端口。
如果不预留任何端口，将没有端口可用。</translation>
    </message>
    <message>
        <source>Lock Failed! Please make sure QoServer is opened</source>
        <comment>3106</comment>
        <translation>锁定失败！请确认 QoServer 已打开</translation>
    </message>
    <message>
        <source>All unsaved report will be lost!<byte value="xd"/>
Click &quot;YES&quot; to continute current operation, or click &quot;NO&quot; to cancel.</source>
        <comment>3107</comment>
        <translation>所有未保存的报告将会丢失！
单击“是”继续当前操作，或单击“否”取消。</translation>
    </message>
    <message>
        <source>Test is running! Press &quot;YES&quot; to stop test.</source>
        <comment>3108</comment>
        <translation>测试正在运行！单击“是”停止测试。</translation>
    </message>
    <message>
        <source>Do you want to close QoServer as well? </source>
        <comment>3109</comment>
        <translation>是否同时关闭 QoServer？</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd only support for single chassis,
Press &quot;Yes&quot; to run in DEMO mode or Press &quot;No&quot; to exit.</source>
        <comment>3111</comment>
        <translation>QoApps-2544-Kd 仅支持单机箱，
单击“是”以演示模式运行，或单击“否”退出。</translation>
    </message>
    <message>
        <source>Sure to set default?</source>
        <comment>3112</comment>
        <translation>确定恢复默认设置？</translation>
    </message>
    <message>
        <source>Please select &quot;Port Pair&quot; under &quot;Test Configuration&quot; section first!</source>
        <comment>3113</comment>
        <translation>请先在“测试配置”中选择“端口对”！</translation>
    </message>
    <message>
        <source>Please select test item under tree list first!</source>
        <comment>3114</comment>
        <translation>请先在树形列表中选择测试项目！</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <comment>3115</comment>
        <translation>二层</translation>
    </message>
    <message>
        <source>Layer 3 - IPv4</source>
        <comment>3116</comment>
        <translation>三层 - IPv4</translation>
    </message>
    <message>
        <source>Layer 3 - IPv6</source>
        <comment>3117</comment>
        <translation>三层 - IPv6</translation>
    </message>
    <message>
        <source>Random</source>
        <comment>3118</comment>
        <translation>随机</translation>
    </message>
    <message>
        <source>Increase</source>
        <comment>3119</comment>
        <translation>递增</translation>
    </message>
    <message>
        <source>0x55AA</source>
        <comment>3120</comment>
        <translation>0x55AA</translation>
    </message>
    <message>
        <source>0x00FF</source>
        <comment>3121</comment>
        <translation>0x00FF</translation>
    </message>
    <message>
        <source>All 1</source>
        <comment>3122</comment>
        <translation>全 1</translation>
    </message>
    <message>
        <source>All 0</source>
        <comment>3123</comment>
        <translation>全 0</translation>
    </message>
    <message>
        <source>Port Configuration</source>
        <comment>3124</comment>
        <translation>端口配置</translation>
    </message>
    <message>
        <source>Test Configuration</source>
        <comment>3125</comment>
        <translation>测试配置</translation>
    </message>
    <message>
        <source>Card Series</source>
        <comment>3126</comment>
        <translation>板卡系列</translation>
    </message>
    <message>
        <source>Slot No.</source>
        <comment>3127</comment>
        <translation>槽位号</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>3128</comment>
        <translation>确定</translation>
    </message>
    <message>
        <source>Slot No.</source>
        <comment>3130</comment>
        <translation>槽位号</translation>
    </message>
    <message>
        <source>Module Name</source>
        <comment>3131</comment>
        <translation>模块名称</translation>
    </message>
    <message>
        <source>Firmware Ver.</source>
        <comment>3132</comment>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>FPGA Ver.</source>
        <comment>3133</comment>
        <translation>FPGA 版本</translation>
    </message>
    <message>
        <source>PROM Ver.</source>
        <comment>3134</comment>
        <translation>PROM 版本</translation>
    </message>
    <message>
        <source>Hardware Ver.</source>
        <comment>3135</comment>
        <translation>硬件版本</translation>
    </message>
    <message>
        <source>Link State</source>
        <comment>3136</comment>
        <translation>链路状态</translation>
    </message>
    <message>
        <source>Lock State</source>
        <comment>3137</comment>
        <translation>锁定状态</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <comment>3138</comment>
        <translation>序列号</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <comment>3139</comment>
        <translation>MAC 地址</translation>
    </message>
    <message>
        <source>Chassis ID : </source>
        <comment>3142</comment>
        <translation>机箱 ID : </translation>
    </message>
    <message>
        <source>Lock</source>
        <comment>3143</comment>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Unlock</source>
        <comment>3144</comment>
        <translation>未锁定</translation>
    </message>
    <message>
        <source>Slot</source>
        <comment>3145</comment>
        <translation>槽位</translation>
    </message>
    <message>
        <source>Model</source>
        <comment>3146</comment>
        <translation>型号</translation>
    </message>
    <message>
        <source>Agent</source>
        <comment>3147</comment>
        <translation>代理</translation>
    </message>
    <message>
        <source>S/N</source>
        <comment>3148</comment>
        <translation>序列号</translation>
    </message>
    <message>
        <source>MAC</source>
        <comment>3149</comment>
        <translation>MAC</translation>
    </message>
    <message>
        <source>PCB Version</source>
        <comment>3150</comment>
        <translation>PCB 版本</translation>
    </message>
    <message>
        <source>Hardware Version</source>
        <comment>3151</comment>
        <translation>硬件版本</translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <comment>3152</comment>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>API Version</source>
        <comment>3153</comment>
        <translation>API 版本</translation>
    </message>
    <message>
        <source>Manufacture Date</source>
        <comment>3154</comment>
        <translation>生产日期</translation>
    </message>
    <message>
        <source>Port No.</source>
        <comment>3157</comment>
        <translation>端口号</translation>
    </message>
    <message>
        <source>Card Type</source>
        <comment>3158</comment>
        <translation>板卡类型</translation>
    </message>
    <message>
        <source>Alias</source>
        <comment>3159</comment>
        <translation>别名</translation>
    </message>
    <message>
        <source>Speed</source>
        <comment>3160</comment>
        <translation>速率</translation>
    </message>
    <message>
        <source>Duplex</source>
        <comment>3161</comment>
        <translation>双工</translation>
    </message>
    <message>
        <source>Flow Control</source>
        <comment>3162</comment>
        <translation>流控</translation>
    </message>
    <message>
        <source>Auto-Negotiate</source>
        <comment>3163</comment>
        <translation>自动协商</translation>
    </message>
    <message>
        <source>MDI-X</source>
        <comment>3164</comment>
        <translation>MDI-X</translation>
    </message>
    <message>
        <source>SFP Mode</source>
        <comment>3165</comment>
        <translation>SFP 模式</translation>
    </message>
    <message>
        <source>Apply All</source>
        <comment>3166</comment>
        <translation>全部应用</translation>
    </message>
    <message>
        <source>Reload All</source>
        <comment>3167</comment>
        <translation>全部重新载入</translation>
    </message>
    <message>
        <source>10G</source>
        <comment>3168</comment>
        <translation>10G</translation>
    </message>
    <message>
        <source>5G</source>
        <comment>3169</comment>
        <translation>5G</translation>
    </message>
    <message>
        <source>2.5G</source>
        <comment>3170</comment>
        <translation>2.5G</translation>
    </message>
    <message>
        <source>1G</source>
        <comment>3171</comment>
        <translation>1G</translation>
    </message>
    <message>
        <source>100M</source>
        <comment>3172</comment>
        <translation>100M</translation>
    </message>
    <message>
        <source>10M</source>
        <comment>3173</comment>
        <translation>10M</translation>
    </message>
    <message>
        <source>LinkDown</source>
        <comment>3174</comment>
        <translation>链路断开</translation>
    </message>
    <message>
        <source>Full</source>
        <comment>3175</comment>
        <translation>全双工</translation>
    </message>
    <message>
        <source>Half</source>
        <comment>3176</comment>
        <translation>半双工</translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>3177</comment>
        <translation>自动</translation>
    </message>
    <message>
        <source>Force</source>
        <comment>3178</comment>
        <translation>强制</translation>
    </message>
    <message>
        <source>Force Master</source>
        <comment>3179</comment>
        <translation>强制主</translation>
    </message>
    <message>
        <source>Force Slave</source>
        <comment>3180</comment>
        <translation>强制从</translation>
    </message>
    <message>
        <source>Apply</source>
        <comment>3181</comment>
        <translation>应用</translation>
    </message>
    <message>
        <source>Port No.</source>
        <comment>3187</comment>
        <translation>端口号</translation>
    </message>
    <message>
        <source>Protocol</source>
        <comment>3188</comment>
        <translation>协议</translation>
    </message>
    <message>
        <source>MAC</source>
        <comment>3189</comment>
        <translation>MAC</translation>
    </message>
    <message>
        <source>Type/Length</source>
        <comment>3190</comment>
        <translation>类型/长度</translation>
    </message>
    <message>
        <source>T/L</source>
        <comment>3191</comment>
        <translation>T/L</translation>
    </message>
    <message>
        <source>IPv4 Address</source>
        <comment>3192</comment>
        <translation>IPv4 地址</translation>
    </message>
    <message>
        <source>IPv4 Gateway</source>
        <comment>3193</comment>
        <translation>IPv4 网关</translation>
    </message>
    <message>
        <source>IPv4 Mask</source>
        <comment>3194</comment>
        <translation>IPv4 掩码</translation>
    </message>
    <message>
        <source>VLAN</source>
        <comment>3195</comment>
        <translation>VLAN</translation>
    </message>
    <message>
        <source>VID</source>
        <comment>3196</comment>
        <translation>VID</translation>
    </message>
    <message>
        <source>CFI</source>
        <comment>3197</comment>
        <translation>CFI</translation>
    </message>
    <message>
        <source>VLAN Priority</source>
        <comment>3198</comment>
        <translation>VLAN 优先级</translation>
    </message>
    <message>
        <source>IPv6 Address</source>
        <comment>3199</comment>
        <translation>IPv6 地址</translation>
    </message>
    <message>
        <source>IPv6 Gateway</source>
        <comment>3200</comment>
        <translation>IPv6 网关</translation>
    </message>
    <message>
        <source>IPv6 Mask</source>
        <comment>3201</comment>
        <translation>IPv6 掩码</translation>
    </message>
    <message>
        <source>UDP</source>
        <comment>3202</comment>
        <translation>UDP</translation>
    </message>
    <message>
        <source>DUT MAC</source>
        <comment>3203</comment>
        <translation>DUT MAC</translation>
    </message>
    <message>
        <source>Get All</source>
        <comment>3204</comment>
        <translation>全部获取</translation>
    </message>
    <message>
        <source>DHCP</source>
        <comment>3205</comment>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Increase</source>
        <comment>3206</comment>
        <translation>递增</translation>
    </message>
    <message>
        <source>Decrease</source>
        <comment>3207</comment>
        <translation>递减</translation>
    </message>
    <message>
        <source>Disable</source>
        <comment>3208</comment>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Enable</source>
        <comment>3209</comment>
        <translation>启用</translation>
    </message>
    <message>
        <source>Module Name</source>
        <comment>3210</comment>
        <translation>模块名称</translation>
    </message>
    <message>
        <source>FPGA</source>
        <comment>3211</comment>
        <translation>FPGA</translation>
    </message>
    <message>
        <source>Firmware</source>
        <comment>3212</comment>
        <translation>固件</translation>
    </message>
    <message>
        <source>PROM</source>
        <comment>3213</comment>
        <translation>PROM</translation>
    </message>
    <message>
        <source>Port</source>
        <comment>3214</comment>
        <translation>端口</translation>
    </message>
    <message>
        <source>Alias</source>
        <comment>3215</comment>
        <translation>别名</translation>
    </message>
    <message>
        <source>Packet Size</source>
        <comment>3216</comment>
        <translation>报文长度</translation>
    </message>
    <message>
        <source>Frame Gap</source>
        <comment>3217</comment>
        <translation>帧间隔</translation>
    </message>
    <message>
        <source>Percent(%)</source>
        <comment>3218</comment>
        <translation>百分比(%)</translation>
    </message>
    <message>
        <source>Rate</source>
        <comment>3219</comment>
        <translation>速率</translation>
    </message>
    <message>
        <source>Tx Packets</source>
        <comment>3220</comment>
        <translation>发送报文数</translation>
    </message>
    <message>
        <source>Tx Bytes</source>
        <comment>3221</comment>
        <translation>发送字节数</translation>
    </message>
    <message>
        <source>Rx Packets</source>
        <comment>3222</comment>
        <translation>接收报文数</translation>
    </message>
    <message>
        <source>Rx Bytes</source>
        <comment>3223</comment>
        <translation>接收字节数</translation>
    </message>
    <message>
        <source>Good Packets</source>
        <comment>3224</comment>
        <translation>正确报文数</translation>
    </message>
    <message>
        <source>VLAN Packets</source>
        <comment>3225</comment>
        <translation>VLAN 报文数</translation>
    </message>
    <message>
        <source>IPv4 Packets</source>
        <comment>3226</comment>
        <translation>IPv4 报文数</translation>
    </message>
    <message>
        <source>IPv6 Packets</source>
        <comment>3227</comment>
        <translation>IPv6 报文数</translation>
    </message>
    <message>
        <source>Collision</source>
        <comment>3228</comment>
        <translation>冲突</translation>
    </message>
    <message>
        <source>CRC Error</source>
        <comment>3229</comment>
        <translation>CRC 错误</translation>
    </message>
    <message>
        <source>Pause Packets</source>
        <comment>3230</comment>
        <translation>暂停帧</translation>
    </message>
    <message>
        <source>Oversize</source>
        <comment>3231</comment>
        <translation>超长帧</translation>
    </message>
    <message>
        <source>Undersize</source>
        <comment>3232</comment>
        <translation>超短帧</translation>
    </message>
    <message>
        <source>Rx 64 Bytes</source>
        <comment>3233</comment>
        <translation>接收 64 字节</translation>
    </message>
    <message>
        <source>Rx 65~127 Bytes</source>
        <comment>3234</comment>
        <translation>接收 65~127 字节</translation>
    </message>
    <message>
        <source>Rx 128~255 Bytes</source>
        <comment>3235</comment>
        <translation>接收 128~255 字节</translation>
    </message>
    <message>
        <source>Rx 256~511 Bytes</source>
        <comment>3236</comment>
        <translation>接收 256~511 字节</translation>
    </message>
    <message>
        <source>Rx 512~1023 Bytes</source>
        <comment>3237</comment>
        <translation>接收 512~1023 字节</translation>
    </message>
    <message>
        <source>Rx 1024~1522 Bytes</source>
        <comment>3238</comment>
        <translation>接收 1024~1522 字节</translation>
    </message>
    <message>
        <source>Following port(s)</source>
        <comment>3239</comment>
        <translation>以下端口</translation>
    </message>
    <message>
        <source>is link down! Would you want to continue?</source>
        <comment>3240</comment>
        <translation>链路断开！是否继续？</translation>
    </message>
    <message>
        <source>are link down! Would you want to continue?</source>
        <comment>3241</comment>
        <translation>链路断开！是否继续？</translation>
    </message>
    <message>
        <source>Frame Loss Count</source>
        <comment>3242</comment>
        <translation>丢帧数</translation>
    </message>
    <message>
        <source>Frame Loss Rate(%)</source>
        <comment>3243</comment>
        <translation>丢帧率(%)</translation>
    </message>
    <message>
        <source>Elongated
Frame Gap</source>
        <comment>3244</comment>
        <translation>加长
帧间隔</translation>
    </message>
    <message>
        <source>Disable</source>
        <comment>3245</comment>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Enable</source>
        <comment>3246</comment>
        <translation>启用</translation>
    </message>
    <message>
        <source>-1.875 ppm</source>
        <comment>3247</comment>
        <translation>-1.875 ppm</translation>
    </message>
    <message>
        <source>-3.75 ppm</source>
        <comment>3248</comment>
        <translation>-3.75 ppm</translation>
    </message>
    <message>
        <source>-7.5 ppm</source>
        <comment>3249</comment>
        <translation>-7.5 ppm</translation>
    </message>
    <message>
        <source>-15 ppm</source>
        <comment>3250</comment>
        <translation>-15 ppm</translation>
    </message>
    <message>
        <source>-30 ppm</source>
        <comment>3251</comment>
        <translation>-30 ppm</translation>
    </message>
    <message>
        <source>-50 ppm</source>
        <comment>3252</comment>
        <translation>-50 ppm</translation>
    </message>
    <message>
        <source>-60 ppm</source>
        <comment>3253</comment>
        <translation>-60 ppm</translation>
    </message>
    <message>
        <source>-120 ppm</source>
        <comment>3254</comment>
        <translation>-120 ppm</translation>
    </message>
    <message>
        <source>Ready</source>
        <comment>57345</comment>
        <translation>就绪</translation>
    </message>
</context>
<context>
    <name>TestEngine</name>
    <message>
        <source>Throughput</source>
        <translation>吞吐量</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>时延</translation>
    </message>
    <message>
        <source>Packet Loss</source>
        <translation>丢包</translation>
    </message>
    <message>
        <source>Back-to-back</source>
        <translation>背靠背</translation>
    </message>
    <message>
        <source>One to One</source>
        <translation>一对一</translation>
    </message>
    <message>
        <source>One to Many</source>
        <translation>一对多</translation>
    </message>
    <message>
        <source>Many to One</source>
        <translation>多对一</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>轮转</translation>
    </message>
    <message>
        <source>Fully Meshed</source>
        <translation>全网状</translation>
    </message>
    <message>
        <source>Clear counter</source>
        <translation>清除计数器</translation>
    </message>
    <message>
        <source>Start counter</source>
        <translation>启动计数器</translation>
    </message>
    <message>
        <source>Stop counter.</source>
        <translation>停止计数器。</translation>
    </message>
    <message>
        <source>Read counter.</source>
        <translation>读取计数器。</translation>
    </message>
    <message>
        <source>Prepare sending packets.</source>
        <translation>准备发送数据包。</translation>
    </message>
    <message>
        <source>Prepare sending packets......(%1%)</source>
        <translation>准备发送数据包......(%1%)</translation>
    </message>
    <message>
        <source>Stop transmit packets.</source>
        <translation>停止发送数据包。</translation>
    </message>
    <message>
        <source>Delay time after transmit.... (%1/%2)</source>
        <translation>发送后延时.... (%1/%2)</translation>
    </message>
    <message>
        <source>Check all port end transmit.</source>
        <translation>检查所有端口发送结束。</translation>
    </message>
    <message>
        <source>Benchmark : %1, Topology : %2, Trial : %3, Repetition : %4, Duration : %5 sec.</source>
        <translation>测试项目 : %1, 拓扑 : %2, 试验 : %3, 重复 : %4, 持续时间 : %5 秒。</translation>
    </message>
    <message>
        <source>Checking link down...</source>
        <translation>正在检查链路断开...</translation>
    </message>
    <message>
        <source>Mediatype change minimum waiting...%1</source>
        <translation>媒体类型更改最短等待...%1</translation>
    </message>
    <message>
        <source>Checking mediatype......</source>
        <translation>正在检查媒体类型......</translation>
    </message>
    <message>
        <source>Media type change fail! Do you want to continue?</source>
        <translation>媒体类型更改失败！是否继续？</translation>
    </message>
    <message>
        <source>Check link down...</source>
        <translation>检查链路断开...</translation>
    </message>
    <message>
        <source>Perform learning.</source>
        <translation>执行学习。</translation>
    </message>
    <message>
        <source>Perform learning.......%1%</source>
        <translation>执行学习.......%1%</translation>
    </message>
    <message>
        <source>Re-learning.......%1%</source>
        <translation>重新学习.......%1%</translation>
    </message>
    <message>
        <source>Waiting for response. </source>
        <translation>等待响应. </translation>
    </message>
    <message>
        <source>Waiting for response.. </source>
        <translation>等待响应.. </translation>
    </message>
    <message>
        <source>Waiting for response...</source>
        <translation>等待响应...</translation>
    </message>
    <message>
        <source>Learning of layer 3 is failed!
</source>
        <translation>三层学习失败！
</translation>
    </message>
    <message>
        <source>Perform testing ...%1 sec</source>
        <translation>正在测试 ...%1 秒</translation>
    </message>
    <message>
        <source>Delay time after learning.... (%1/%2)</source>
        <translation>学习后延时.... (%1/%2)</translation>
    </message>
    <message>
        <source>Check result.</source>
        <translation>检查结果。</translation>
    </message>
    <message>
        <source>Unconformity : %1</source>
        <translation>不合格 : %1</translation>
    </message>
    <message>
        <source>Trial: %1 of %2</source>
        <translation>试验: %1 / %2</translation>
    </message>
    <message>
        <source>Start to run Throughput.</source>
        <translation>开始运行吞吐量测试。</translation>
    </message>
    <message>
        <source>Start running &quot;Throughput&quot; test</source>
        <translation>开始运行“吞吐量”测试</translation>
    </message>
    <message>
        <source>Start to run latency.</source>
        <translation>开始运行延迟测试。</translation>
    </message>
    <message>
        <source>Start to run Packet Loss.</source>
        <translation>开始运行丢包测试。</translation>
    </message>
    <message>
        <source>Start to run backtoback test.</source>
        <translation>开始运行背靠背测试。</translation>
    </message>
    <message>
        <source>Starting Running Throughput Test</source>
        <translation>正在启动吞吐量测试</translation>
    </message>
    <message>
        <source>Starting Running Latency Test</source>
        <translation>正在启动延迟测试</translation>
    </message>
    <message>
        <source>Starting Running Packet Loss Test</source>
        <translation>正在启动丢包测试</translation>
    </message>
    <message>
        <source>Starting Running Back-to-back Test</source>
        <translation>正在启动背靠背测试</translation>
    </message>
    <message>
        <source>Throughput test completed</source>
        <translation>吞吐量测试完成</translation>
    </message>
    <message>
        <source>Latency test completed</source>
        <translation>延迟测试完成</translation>
    </message>
    <message>
        <source>Packet Loss test completed</source>
        <translation>丢包测试完成</translation>
    </message>
    <message>
        <source>Back-to-back test completed</source>
        <translation>背靠背测试完成</translation>
    </message>
    <message>
        <source>Setting Mediatype and FlowControl</source>
        <translation>正在设置介质类型和流量控制</translation>
    </message>
    <message>
        <source>
These ports are not locked, please Reserved these ports again.</source>
        <translation>
这些端口未被锁定，请重新预留这些端口。</translation>
    </message>
    <message>
        <source>
These ports have no reserved by application. Please reserving port first</source>
        <translation>
这些端口未被本程序预留。请先预留端口</translation>
    </message>
    <message>
        <source>Source Port(s)</source>
        <translation>源端口</translation>
    </message>
    <message>
        <source>Destination Port(s)</source>
        <translation>目的端口</translation>
    </message>
</context>
<context>
    <name>qo::view::CConnectServerDlg</name>
    <message>
        <source>Device &amp; Connection</source>
        <translation>设备与连接</translation>
    </message>
    <message>
        <source>Localhost</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Demo</source>
        <translation>演示</translation>
    </message>
    <message>
        <source>Please enter the server&apos;s IPv4 address, for example 192.168.1.10.</source>
        <translation>请输入服务器的 IPv4 地址，例如 192.168.1.10。</translation>
    </message>
</context>
<context>
    <name>TestConfigPage</name>
    <message>
        <source>This Configuration File is not belong to QoApps-2544-Kd, Please select the correct file or Create New Testing Configuration.</source>
        <translation>此配置文件不属于 QoApps-2544-Kd，请选择正确的文件或新建测试配置。</translation>
    </message>
    <message>
        <source>No any Test Port Pair exist in this configuration file!</source>
        <translation>此配置文件中没有任何测试端口对！</translation>
    </message>
    <message>
        <source>Please Open another Configuration file or Create New Testing Configuration</source>
        <translation>请打开其他配置文件或新建测试配置</translation>
    </message>
    <message>
        <source>Avaliable ports are not enough !</source>
        <translation>可用端口不足！</translation>
    </message>
    <message>
        <source>Avaliable 1G-Cooper ports are not enough !</source>
        <translation>可用的 1G 电口不足！</translation>
    </message>
    <message>
        <source>Avaliable 1G-Fiber ports are not enough !</source>
        <translation>可用的 1G 光口不足！</translation>
    </message>
    <message>
        <source>Avaliable 100M-Cooper ports are not enough !</source>
        <translation>可用的 100M 电口不足！</translation>
    </message>
    <message>
        <source>Avaliable 100M-Fiber ports are not enough !</source>
        <translation>可用的 100M 光口不足！</translation>
    </message>
    <message>
        <source>Avaliable 100M-Fiber(POF) ports are not enough !</source>
        <translation>可用的 100M 光口(POF)不足！</translation>
    </message>
    <message>
        <source>Available Vz-Kd667(Vz-Kd667-5) on the Chassis are not enough.</source>
        <translation>机箱上可用的 Vz-Kd667(Vz-Kd667-5) 不足。</translation>
    </message>
    <message>
        <source>Available Vz-Kd617 on the Chassis are not enough.</source>
        <translation>机箱上可用的 Vz-Kd617 不足。</translation>
    </message>
    <message>
        <source>Available Vz-Kd497 on the Chassis are not enough.</source>
        <translation>机箱上可用的 Vz-Kd497 不足。</translation>
    </message>
    <message>
        <source>Available Vz-Kd665 on the Chassis are not enough.</source>
        <translation>机箱上可用的 Vz-Kd665 不足。</translation>
    </message>
    <message>
        <source>Source Ports</source>
        <translation>源端口</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Select none</source>
        <translation>全不选</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>number of different packet size</source>
        <translation>不同帧长的数目</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd Configuration Files (*.xml);;All Files (*.*)</source>
        <translation>QoApps-2544-Kd 配置文件 (*.xml);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Enter a positive integer.</source>
        <translation>请输入正整数。</translation>
    </message>
    <message>
        <source>Enter a number.</source>
        <translation>请输入数字。</translation>
    </message>
    <message>
        <source>1 ~ 300000</source>
        <translation>1 ~ 300000</translation>
    </message>
    <message>
        <source>1 ~ 100</source>
        <translation>1 ~ 100</translation>
    </message>
    <message>
        <source>0.01 ~ 100</source>
        <translation>0.01 ~ 100</translation>
    </message>
    <message>
        <source>&gt;= 0</source>
        <translation>&gt;= 0</translation>
    </message>
    <message>
        <source>60 ~ 16100 (IPv6: Min. from 80)</source>
        <translation>60 ~ 16100 (IPv6: 最小 80)</translation>
    </message>
    <message>
        <source>1 ~ 10</source>
        <translation>1 ~ 10</translation>
    </message>
    <message>
        <source>0.5 ~ 30</source>
        <translation>0.5 ~ 30</translation>
    </message>
    <message>
        <source>0 ~ 30</source>
        <translation>0 ~ 30</translation>
    </message>
    <message>
        <source>Notice : Kd-2xx series will not Support Jumbo frame larger than 2032</source>
        <translation>注意：Kd-2xx 系列不支持大于 2032 的巨型帧</translation>
    </message>
    <message>
        <source>The Source Port should be selected first</source>
        <translation>请先选择源端口</translation>
    </message>
    <message>
        <source>The Destination Port should be selected first</source>
        <translation>请先选择目的端口</translation>
    </message>
    <message>
        <source>No Available Ports has been selected</source>
        <translation>未选择可用端口</translation>
    </message>
    <message>
        <source>In Many to One Test, The limitation of Source ports are less than 32 ports</source>
        <translation>多对一测试中，源端口数不能超过 32 个</translation>
    </message>
    <message>
        <source>At least two Ports nedded to make a rotate combination</source>
        <translation>轮转组合至少需要两个端口</translation>
    </message>
    <message>
        <source>No Group has been selected to cancel</source>
        <translation>未选择要取消的组</translation>
    </message>
    <message>
        <source>frame size ( %1 ~ %2 )</source>
        <translation>帧长 ( %1 ~ %2 )</translation>
    </message>
    <message>
        <source>init. rate ( %1 ~ %2 )</source>
        <translation>初始速率 ( %1 ~ %2 )</translation>
    </message>
    <message>
        <source>init. rate ( %1 )</source>
        <translation>初始速率 ( %1 )</translation>
    </message>
    <message>
        <source>min. rate ( %1 ~ %2 )</source>
        <translation>最小速率 ( %1 ~ %2 )</translation>
    </message>
    <message>
        <source>min. rate ( %1 )</source>
        <translation>最小速率 ( %1 )</translation>
    </message>
    <message>
        <source>step rate ( %1 ~ %2 )</source>
        <translation>步进速率 ( %1 ~ %2 )</translation>
    </message>
    <message>
        <source>step rate ( %1 )</source>
        <translation>步进速率 ( %1 )</translation>
    </message>
    <message>
        <source>max. rate ( %1 ~ %2 )</source>
        <translation>最大速率 ( %1 ~ %2 )</translation>
    </message>
    <message>
        <source>max. rate ( %1 )</source>
        <translation>最大速率 ( %1 )</translation>
    </message>
    <message>
        <source>resolution ( %1 ~ %2 )</source>
        <translation>分辨率 ( %1 ~ %2 )</translation>
    </message>
    <message>
        <source>accept loss</source>
        <translation>可接受丢包</translation>
    </message>
</context>
<context>
    <name>PortSettings</name>
    <message>
        <source>Force MDI-II</source>
        <translation>强制 MDI-II</translation>
    </message>
    <message>
        <source>Force MDI-X</source>
        <translation>强制 MDI-X</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>影子</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Invalid port MAC.</source>
        <translation>无效的端口 MAC。</translation>
    </message>
    <message>
        <source>Same MAC with port %1.</source>
        <translation>与端口 %1 的 MAC 相同。</translation>
    </message>
    <message>
        <source>Wrong format of Source IP</source>
        <translation>源 IP 格式错误</translation>
    </message>
    <message>
        <source>Wrong format of Gateway IP</source>
        <translation>网关 IP 格式错误</translation>
    </message>
    <message>
        <source>Wrong format of IP Mask</source>
        <translation>IP 掩码格式错误</translation>
    </message>
    <message>
        <source>The pasted text does not fit this column.</source>
        <translation>粘贴的文本不符合此列。</translation>
    </message>
    <message>
        <source>Wrong setting!</source>
        <translation>设置错误！</translation>
    </message>
    <message>
        <source>Hop Limit</source>
        <translation>跳数限制</translation>
    </message>
    <message>
        <source>Stream Burst Count:</source>
        <translation>流突发计数：</translation>
    </message>
    <message>
        <source>Enter a positive integer.</source>
        <translation>请输入正整数。</translation>
    </message>
    <message>
        <source>DHCP running... Please wait for a while.</source>
        <translation>DHCP 运行中…请稍候。</translation>
    </message>
    <message>
        <source> DHCP client executing ...</source>
        <translation> DHCP 客户端执行中…</translation>
    </message>
    <message>
        <source>Waiting receive DHCP report </source>
        <translation>等待接收 DHCP 报告 </translation>
    </message>
    <message>
        <source>Finish !</source>
        <translation>完成！</translation>
    </message>
</context>
<context>
    <name>ReportGrid</name>
    <message>
        <source>QoApps-2544-Kd  Throughput Test Result</source>
        <translation>QoApps-2544-Kd  吞吐量测试结果</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd  Latency Test Result</source>
        <translation>QoApps-2544-Kd  时延测试结果</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd  Packet Loss Test Result</source>
        <translation>QoApps-2544-Kd  丢包测试结果</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd  Back-to-back Test Result</source>
        <translation>QoApps-2544-Kd  背靠背测试结果</translation>
    </message>
    <message>
        <source>One to One</source>
        <translation>一对一</translation>
    </message>
    <message>
        <source>One to Many</source>
        <translation>一对多</translation>
    </message>
    <message>
        <source>Many to One</source>
        <translation>多对一</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>轮转</translation>
    </message>
    <message>
        <source>Fully Meshed</source>
        <translation>全网状</translation>
    </message>
    <message>
        <source>Software Version :</source>
        <translation>软件版本 :</translation>
    </message>
    <message>
        <source>Test Duration(sec) :</source>
        <translation>测试时长(秒) :</translation>
    </message>
    <message>
        <source>Number of Trials :</source>
        <translation>试验次数 :</translation>
    </message>
    <message>
        <source>Number of Pairs :</source>
        <translation>端口对数 :</translation>
    </message>
    <message>
        <source>Testing Interval :</source>
        <translation>测试时段 :</translation>
    </message>
    <message>
        <source>Frame Size (Min./Max./Step) :</source>
        <translation>帧长 (最小/最大/步长) :</translation>
    </message>
    <message>
        <source>Rate% (Init./Max./Min.) :</source>
        <translation>速率% (初始/最大/最小) :</translation>
    </message>
    <message>
        <source>Rate% (Init./Max./Step) :</source>
        <translation>速率% (初始/最大/步长) :</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>汇总</translation>
    </message>
    <message>
        <source>Summary (Cut through, Store and forward, Jitter) (max/min/avg.)</source>
        <translation>汇总 (直通, 存储转发, 抖动) (最大/最小/平均)</translation>
    </message>
    <message>
        <source>Summary as percentage</source>
        <translation>汇总 (百分比)</translation>
    </message>
    <message>
        <source>Frame Size (bytes)</source>
        <translation>帧长 (字节)</translation>
    </message>
    <message>
        <source>Initial Rate (%)</source>
        <translation>初始速率 (%)</translation>
    </message>
    <message>
        <source>Min. Rate (%)</source>
        <translation>最小速率 (%)</translation>
    </message>
    <message>
        <source>Step Rate (%)</source>
        <translation>步进速率 (%)</translation>
    </message>
    <message>
        <source>Max. Rate (%)</source>
        <translation>最大速率 (%)</translation>
    </message>
    <message>
        <source>Short Long</source>
        <translation>长短帧</translation>
    </message>
    <message>
        <source>Frame Size(byte)</source>
        <translation>帧长(字节)</translation>
    </message>
    <message>
        <source>Frame Size(Byte)</source>
        <translation>帧长(字节)</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>精度</translation>
    </message>
    <message>
        <source>Accept Loss</source>
        <translation>可接受丢包</translation>
    </message>
    <message>
        <source>Rate(pkt/sec)</source>
        <translation>速率(包/秒)</translation>
    </message>
    <message>
        <source>Last passed percentage(%)</source>
        <translation>最后通过百分比(%)</translation>
    </message>
    <message>
        <source>Frame Loss Count / Rate(%)</source>
        <translation>丢帧数 / 丢帧率(%)</translation>
    </message>
    <message>
        <source>Rate(Mbps)</source>
        <translation>速率(Mbps)</translation>
    </message>
    <message>
        <source>Total Rate(Mbps)</source>
        <translation>总速率(Mbps)</translation>
    </message>
    <message>
        <source>Percent Load</source>
        <translation>负载百分比</translation>
    </message>
    <message>
        <source>Cut through (μs)</source>
        <translation>直通 (μs)</translation>
    </message>
    <message>
        <source>Store and forward (μs)</source>
        <translation>存储转发 (μs)</translation>
    </message>
    <message>
        <source>Jitter (μs)</source>
        <translation>抖动 (μs)</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均</translation>
    </message>
</context>
<context>
    <name>ResultChart</name>
    <message>
        <source>QoApps-2544-Kd Throughput Test</source>
        <translation>QoApps-2544-Kd 吞吐量测试</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd Latency Test</source>
        <translation>QoApps-2544-Kd 延迟测试</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd Packet Loss Test</source>
        <translation>QoApps-2544-Kd 丢包率测试</translation>
    </message>
    <message>
        <source>QoApps-2544-Kd Back-to-back Test</source>
        <translation>QoApps-2544-Kd 背靠背测试</translation>
    </message>
    <message>
        <source>Rate pkts/sec</source>
        <translation>速率 包/秒</translation>
    </message>
    <message>
        <source>Latency(µs)</source>
        <translation>延迟(µs)</translation>
    </message>
    <message>
        <source>Pack Loss Rate(%)</source>
        <translation>丢包率(%)</translation>
    </message>
    <message>
        <source>Pass Frame Count</source>
        <translation>通过帧数</translation>
    </message>
    <message>
        <source>Frame Size</source>
        <translation>帧长</translation>
    </message>
    <message>
        <source>Frame Size/Load</source>
        <translation>帧长/负载</translation>
    </message>
    <message>
        <source>Time(s)</source>
        <translation>时间(秒)</translation>
    </message>
    <message>
        <source>Maximum Performance Value</source>
        <translation>最大性能值</translation>
    </message>
    <message>
        <source>Cut-Through</source>
        <translation>直通</translation>
    </message>
    <message>
        <source>Store-and-Forward</source>
        <translation>存储转发</translation>
    </message>
    <message>
        <source>Store-and-Foward</source>
        <translation>存储转发</translation>
    </message>
    <message>
        <source>title=&apos;{med} pkts/sec&apos;</source>
        <translation>title=&apos;{med} 包/秒&apos;</translation>
    </message>
    <message>
        <source>title=&apos;{med} save frame count&apos;</source>
        <translation>title=&apos;{med} 通过帧数&apos;</translation>
    </message>
    <message>
        <source>title=&apos;{dataSetName} : {value} pkts/sec&apos;</source>
        <translation>title=&apos;{dataSetName} : {value} 包/秒&apos;</translation>
    </message>
    <message>
        <source>title=&apos;{dataSetName} : {value} %&apos;</source>
        <translation>title=&apos;{dataSetName} : {value} %&apos;</translation>
    </message>
    <message>
        <source>title=&apos;{dataSetName} : {value} save frame count&apos;</source>
        <translation>title=&apos;{dataSetName} : {value} 通过帧数&apos;</translation>
    </message>
    <message>
        <source>title=&apos;{xLabel}
Max:{high}
Min:{low}
Avg:{open}
&apos;</source>
        <translation>title=&apos;{xLabel}
最大:{high}
最小:{low}
平均:{open}
&apos;</translation>
    </message>
    <message>
        <source>title=&apos;{dataSetName}:{value}(µs)&apos;</source>
        <translation>title=&apos;{dataSetName}:{value}(µs)&apos;</translation>
    </message>
</context>
<context>
    <name>CRFC2544PageResult</name>
    <message>
        <source>Zoom-In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom-Out</source>
        <translation>缩小</translation>
    </message>
</context>
<context>
    <name>CRFC2544CntrptConfig</name>
    <message>
        <source>Counter Configuration</source>
        <translation>计数器配置</translation>
    </message>
    <message>
        <source>Counter Config :</source>
        <translation>计数器配置 :</translation>
    </message>
    <message>
        <source> Baisc Info.</source>
        <translation> 基本信息</translation>
    </message>
    <message>
        <source> Counter View </source>
        <translation> 计数器视图 </translation>
    </message>
    <message>
        <source> Size of Packet </source>
        <translation> 包长分布 </translation>
    </message>
    <message>
        <source>Alias</source>
        <translation>别名</translation>
    </message>
    <message>
        <source>Packet Size</source>
        <translation>包长</translation>
    </message>
    <message>
        <source>Frame Gap</source>
        <translation>帧间隔</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>百分比</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>速率</translation>
    </message>
    <message>
        <source>Tx Packet</source>
        <translation>发送包数</translation>
    </message>
    <message>
        <source>Tx Byte</source>
        <translation>发送字节</translation>
    </message>
    <message>
        <source>Rx Packet</source>
        <translation>接收包数</translation>
    </message>
    <message>
        <source>Rx Byte</source>
        <translation>接收字节</translation>
    </message>
    <message>
        <source>Good Packet</source>
        <translation>正确包数</translation>
    </message>
    <message>
        <source>VLAN Packet</source>
        <translation>VLAN 包</translation>
    </message>
    <message>
        <source>IPv4 Packet</source>
        <translation>IPv4 包</translation>
    </message>
    <message>
        <source>IPv6 Packet</source>
        <translation>IPv6 包</translation>
    </message>
    <message>
        <source>Collision</source>
        <translation>冲突</translation>
    </message>
    <message>
        <source>CRC Error</source>
        <translation>CRC 错误</translation>
    </message>
    <message>
        <source>Pause Packet</source>
        <translation>暂停包</translation>
    </message>
    <message>
        <source>Oversize</source>
        <translation>超长包</translation>
    </message>
    <message>
        <source>Undersize</source>
        <translation>超短包</translation>
    </message>
    <message>
        <source>Pkt Size = 64</source>
        <translation>包长 = 64</translation>
    </message>
    <message>
        <source>Pkt Size = 65~127</source>
        <translation>包长 = 65~127</translation>
    </message>
    <message>
        <source>Pkt Size = 128~255</source>
        <translation>包长 = 128~255</translation>
    </message>
    <message>
        <source>Pkt Size = 256~511</source>
        <translation>包长 = 256~511</translation>
    </message>
    <message>
        <source>Pkt Size = 512~1023</source>
        <translation>包长 = 512~1023</translation>
    </message>
    <message>
        <source>Pkt Size = 1024~1522</source>
        <translation>包长 = 1024~1522</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>自动滚动</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CSetSavePath</name>
    <message>
        <source>Set Save Path</source>
        <translation>设置保存路径</translation>
    </message>
    <message>
        <source>Please choose the report and config file path saving.</source>
        <translation>请选择报告和配置文件的保存路径。</translation>
    </message>
    <message>
        <source>Report File Path:</source>
        <translation>报告文件路径：</translation>
    </message>
    <message>
        <source>Config File Path:</source>
        <translation>配置文件路径：</translation>
    </message>
    <message>
        <source>Use Default Path</source>
        <translation>使用默认路径</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CSystemRequire</name>
    <message>
        <source>System Requirements</source>
        <translation>系统要求</translation>
    </message>
    <message>
        <source>Operation platform requirements</source>
        <translation>运行平台要求</translation>
    </message>
    <message>
        <source>-- 64-bit Linux with a graphical desktop and Qt 6</source>
        <translation>-- 带图形桌面和 Qt 6 的 64 位 Linux</translation>
    </message>
    <message>
        <source>-- Pentium 1.3GHz or higher</source>
        <translation>-- Pentium 1.3GHz 或更高</translation>
    </message>
    <message>
        <source>-- 512 MB of memory, 1.0 GB recommended</source>
        <translation>-- 512 MB 内存，建议 1.0 GB</translation>
    </message>
    <message>
        <source>-- 10 GB of available hard disk space</source>
        <translation>-- 10 GB 可用硬盘空间</translation>
    </message>
    <message>
        <source>Korvane instrument requirements</source>
        <translation>Korvane 仪器要求</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CSaveRptFileType</name>
    <message>
        <source>Select Report Type</source>
        <translation>选择报告类型</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Both PDF and Excel</source>
        <translation>PDF 和 Excel</translation>
    </message>
</context>
<context>
    <name>CRFC2544ReportSaver</name>
    <message>
        <source>Saving PDF report......</source>
        <translation>正在保存 PDF 报告......</translation>
    </message>
    <message>
        <source>Saving XLS report......</source>
        <translation>正在保存 XLS 报告......</translation>
    </message>
    <message>
        <source>Saving report file......</source>
        <translation>正在保存报告文件......</translation>
    </message>
    <message>
        <source>File saving failed!</source>
        <translation>文件保存失败！</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>就绪。</translation>
    </message>
</context>
<context>
    <name>CRFC2544RemapPage</name>
    <message>
        <source>Port Remapping</source>
        <translation>端口重映射</translation>
    </message>
    <message>
        <source>Remapping:
  The Port Mapping in the Existing Configuration file you chose cannot be applied. Please choose
  Back to go back to Select Config, or Port Remapping</source>
        <translation>重映射：
  您选择的现有配置文件中的端口映射无法应用。请选择
  返回以回到选择配置，或选择端口重映射</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>automatically</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>manually</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Remapping</source>
        <translation>重映射</translation>
    </message>
    <message>
        <source>Remapping Port
(Chassis,Board,Port)</source>
        <translation>待重映射端口
(机箱,板卡,端口)</translation>
    </message>
    <message>
        <source>Candidate Port
(Chassis,Board,Port)</source>
        <translation>候选端口
(机箱,板卡,端口)</translation>
    </message>
    <message>
        <source>Remapping Result
(Chassis,Board,Port)</source>
        <translation>重映射结果
(机箱,板卡,端口)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>There are(is) still some/one Port(s) need to remapping</source>
        <translation>仍有端口需要重映射</translation>
    </message>
</context>
<context>
    <name>CRFC2544ReservedPage</name>
    <message>
        <source>Reserved Page</source>
        <translation>端口预留</translation>
    </message>
    <message>
        <source>The module cards with the red icon need to be upgraded FPGA/Firmware versions to match system requirements.</source>
        <translation>带红色图标的模块卡需要升级FPGA/固件版本以满足系统要求。</translation>
    </message>
    <message>
        <source>Tester Information</source>
        <translation>测试者信息</translation>
    </message>
    <message>
        <source>Tester Name</source>
        <translation>测试者名称</translation>
    </message>
    <message>
        <source>DUT Name</source>
        <translation>DUT名称</translation>
    </message>
    <message>
        <source>Number of Selected Port(s)</source>
        <translation>已选端口数</translation>
    </message>
    <message>
        <source>Group Selection</source>
        <translation>分组选择</translation>
    </message>
    <message>
        <source>No.%1</source>
        <translation>%1号</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Active Port</source>
        <translation>可用端口</translation>
    </message>
    <message>
        <source>Chassis(%1)</source>
        <translation>机箱(%1)</translation>
    </message>
    <message>
        <source>The DUT Name and Tester fields cannot be empty!!! Please input the proper name for DUT Name and Tester!</source>
        <translation>DUT名称和测试者名称不能为空！！！请输入正确的DUT名称和测试者名称！</translation>
    </message>
    <message>
        <source>Lock Ports...</source>
        <translation>锁定端口...</translation>
    </message>
    <message>
        <source>Lock Timeout! Please reclick &apos;OK&apos; again</source>
        <translation>锁定超时！请再次点击“确定”</translation>
    </message>
</context>
<context>
    <name>PortReservationFlow</name>
    <message>
        <source>Terminating...</source>
        <translation>正在终止...</translation>
    </message>
</context>
</TS>
